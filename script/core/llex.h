/*
** Lexical analyser: turns script text into tokens for the parser.
*/
#ifndef llex_h
#define llex_h

#include "lobject.h"
#include "lzio.h"

#define FIRST_RESERVED 257

/* maximum length of a reserved word */
#define TOKEN_LEN (sizeof("function") / sizeof(char))

/* Token numbers above the single characters. The reserved words come first
** and in this order: their interned strings carry their position in
** `reserved' (1 for "and" ...). */
enum RESERVED {
  TK_AND = FIRST_RESERVED, TK_BREAK, TK_DO, TK_ELSE, TK_ELSEIF, TK_END, TK_FALSE, TK_FOR,
  TK_FUNCTION, TK_IF, TK_IN, TK_LOCAL, TK_NIL, TK_NOT, TK_OR, TK_REPEAT, TK_RETURN, TK_THEN,
  TK_TRUE, TK_UNTIL, TK_WHILE,
  /* other terminal symbols */
  TK_CONCAT, TK_DOTS, TK_EQ, TK_GE, TK_LE, TK_NE, TK_NUMBER, TK_NAME, TK_STRING, TK_EOS
};

/* number of reserved words */
#define NUM_RESERVED (cast(int, TK_WHILE - FIRST_RESERVED + 1))

/* array with token texts */
LUAI_DATA const char *const luaX_tokens[];

typedef union {
  lua_Number r;
  TString *ts;
} SemInfo; /* semantics information */

typedef struct Token {
  int token;
  SemInfo seminfo;
} Token;

typedef struct LexState {
  int current;            /* current character (charint) */
  int linenumber;         /* input line counter */
  int lastline;           /* line of last token `consumed' */
  Token t;                /* current token */
  Token lookahead;        /* look ahead token */
  struct FuncState *fs;   /* `FuncState' of the function being parsed */
  struct lua_State *L;
  ZIO *z;                 /* input stream */
  Mbuffer *buff;          /* buffer for tokens */
  TString *source;        /* current source name */
  char decpoint;          /* locale decimal point */
} LexState;

/* Interns the reserved words, fixes them and gives each a permanent count. */
LUAI_FUNC void luaX_init(lua_State *L);
/* Starts reading stream z; reads the first character. */
LUAI_FUNC void luaX_setinput(lua_State *L, LexState *ls, ZIO *z, TString *source);
/* Interns a token text and anchors it in the current function's table h. */
LUAI_FUNC TString *luaX_newstring(LexState *ls, const char *str, size_t l);
LUAI_FUNC void luaX_next(LexState *ls);
LUAI_FUNC void luaX_lookahead(LexState *ls);
/* Raise a syntax error (status LUA_ERRSYNTAX); they never return. */
LUAI_FUNC void luaX_lexerror(LexState *ls, const char *msg, int token);
LUAI_FUNC void luaX_syntaxerror(LexState *ls, const char *s);
/* Text of a token for messages (may push a string for single characters). */
LUAI_FUNC const char *luaX_token2str(LexState *ls, int token);

#endif
