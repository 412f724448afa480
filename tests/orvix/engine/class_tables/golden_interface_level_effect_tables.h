/*
 * Holds the expected attribute data as compile-time constants: one array of rows for each class
 * that has keys of its own, then a closing table that ties a class name to its base, its rows and
 * their count. A row gives the key, the value type, how the value is stored, the default in text
 * form and a descriptive text. An array lists just the class's own keys, so the full set for a
 * class comes from following the base names upwards, in the end to classes of
 * golden_attribute_tables.h. The arrays have to stand before the closing table, which takes their
 * addresses.
 */
#pragma once
// The attribute tables of the interface, image, network, level, effect and
// sound classes as this system publishes them, in the form of
// golden_attribute_tables.h (whose tables are the bases of these). Tables
// of classes that are not registered yet are the contract those classes
// bind to; the registry test reports them by name until they are.
#include "golden_attribute_tables.h"

namespace orvix::test {

// clang-format off
inline constexpr GoldenRow kGoldenWidgetRows[] = {
    // Layouts give the caption when they make the widget; files never hold it.
    {"caption", orvix::kernel::ATTRIB_STRING, Stored::kScriptOnly, "", ""},
    {"prompt", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", ""},
    {"capalignH", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "2", ""},
    {"capalignV", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "2", ""},
    {"font", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "labelfont", ""},
    {"enable", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "1", ""},
    {"autoCutCaption", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "1", ""},
    {"show", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "1", ""},
    {"windowz", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "3", ""},
};
// The base is Node, not Widget, so "font" here is a separate key and does not take the widget's
// "labelfont" default. The position mixes types: x and y are integers and z is a float. Its
// default is still spelled "0", since whole floats are written without a decimal point throughout
// these tables; keep that form for new rows.
inline constexpr GoldenRow kGoldenNtextsegmentRows[] = {
    {"string", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", ""},
    {"wstring", orvix::kernel::ATTRIB_WSTRING, Stored::kWithDefault, "", ""},
    {"x", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"y", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"z", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"font", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", ""},
    {"color", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(0, 0, 0, 0)", "color"},
    {"outlinecolor", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(0, 0, 0, 0)", "outlinecolor"},
};
// These are the only kReadOnly rows in this header. They state no default, because the size is a
// result to be read from the image and not a setting that a file or script supplies.
inline constexpr GoldenRow kGoldenq5ImageRows[] = {
    {"width", orvix::kernel::ATTRIB_INT, Stored::kReadOnly, "", ""},
    {"height", orvix::kernel::ATTRIB_INT, Stored::kReadOnly, "", ""},
};
// "file" is the only kAlways row in this header; the "file" keys of the landscape, cluster and
// sound tables are kWithDefault. Nwindgrass and Nbbgrass inherit this row, so a change of its
// marker reaches them too. "Skin2" is an array of strings here but a single string in the Nsebase
// table, so the two rows can't be copied from one another.
inline constexpr GoldenRow kGoldenNpolygonsoupRows[] = {
    {"file", orvix::kernel::ATTRIB_STRING, Stored::kAlways, "", "filter=polygonsoup file|*.polygonsoup||filename"},
    {"Skin2", orvix::kernel::ATTRIB_STRING_ARRAY, Stored::kWithDefault, "", "multiline"},
    {"lmori", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", ""},
    {"RenderOrder", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Skins", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", ""},
    {"collision", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "1", ""},
    {"IsEffect", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
};
// One key on top of the Npolygonsoup rows. Counting up the bases in this header, Nwindgrass has 1
// + 7 = 8 keys and Nbbgrass, which adds none, has the same 8; those of Node come on top.
inline constexpr GoldenRow kGoldenNwindgrassRows[] = {
    {"grass", orvix::kernel::ATTRIB_INT, Stored::kMember, "0", ""},
};
// "width" and "height" are integers that can be set, unlike the read-only pair of q5Image and the
// float "Width" and "Height" of the polygon effects. Two rows are kMember and still state a
// default, so the marker and the default text have to be kept in step with the class separately.
// The vectors are written with a comma and one space between components, as in "(0.01, 0.01,
// 0.005, 0.005)".
inline constexpr GoldenRow kGoldenNwaterRows[] = {
    {"width", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "64", ""},
    {"height", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "64", ""},
    {"color", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(0, 0.6, 0.9, 0.8)", "color"},
    {"waveinfo", orvix::kernel::ATTRIB_VEC4, Stored::kMember, "(0.01, 0.01, 0.005, 0.005)", ""},
    {"mesh", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", "filename filter=water file|*.polygonsoup;*.water||"},
    {"depth", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "10", ""},
    {"spindrift", orvix::kernel::ATTRIB_INT, Stored::kMember, "1", ""},
};
// Three keys, "forceLOD", "LOD" and "collision", carry the same kScriptOnly marker as the widget's
// caption and state no default. "collision" is the one to watch: in the Npolygonsoup table the
// same key is kWithDefault with "1", so the storage of a key depends on its class and not on its
// name. The base is Ntransform, so the rows of that table apply as well.
inline constexpr GoldenRow kGoldenNlandscapeRows[] = {
    {"file", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", "filter=landscape file|*.landscape;*.landscapelg||filename"},
    {"forceLOD", orvix::kernel::ATTRIB_INT, Stored::kScriptOnly, "", ""},
    {"LOD", orvix::kernel::ATTRIB_INT, Stored::kScriptOnly, "", ""},
    {"useBasemap", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "1", ""},
    {"basemapDistance", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "100", ""},
    {"MinPixelError", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "5", ""},
    {"InvisiblePatch", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", ""},
    {"collision", orvix::kernel::ATTRIB_INT, Stored::kScriptOnly, "", ""},
};
// The two Chinese texts say that the vectors are the eye position and the look-at position of a
// fixed view. They are part of the expected data, so the file has to keep its encoding when it is
// edited, or the bytes would no longer match those of the class. The keys "CamerEye" and "CamerAt"
// are matched as spelled; a tidier spelling here would name a different key.
inline constexpr GoldenRow kGoldenNlevelconfigRows[] = {
    {"CamerEye", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 0, 0)", "固定视角眼睛的位置"},
    {"CamerAt", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 0, 0)", "固定视角视点的位置"},
    {"BGMusic", orvix::kernel::ATTRIB_STRING_ARRAY, Stored::kWithDefault, "", "filter=audio file|*.ogg;*.wma;*.mp3||filename"},
};
// The shared keys of the effect classes whose base is Nsebase. "Reset" and "Pause" act on the
// running effect and so are kScriptOnly, while the start time and duration are kept with defaults.
// Setting "StartTime" also restarts the effect, "Pause" reads back as 0 or 1 (set to 5, it reads
// 1), and a "Duration" of 0.01 or less means no end, so the default of 0 plays on. The box reaches
// half of "AABBWidth" to each side of "AABBCenter": with a width of (4, 2, 6) the half extents are
// (2, 1, 3).
inline constexpr GoldenRow kGoldenNsebaseRows[] = {
    {"Reset", orvix::kernel::ATTRIB_INT, Stored::kScriptOnly, "", ""},
    {"Pause", orvix::kernel::ATTRIB_INT, Stored::kScriptOnly, "", ""},
    {"StartTime", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"Duration", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"Skin", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", "filename filter=skin file|*.skin;*.skinb"},
    {"Skin2", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", "multiline"},
    {"AABBCenter", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 0, 0)", ""},
    {"AABBWidth", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(1, 1, 1)", ""},
    {"IsEffect", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
};
// With these 11 rows and the 9 of Nsebase an Npolygon has 20 keys before those of Node. The rates
// "RotateSpeed", "MoveSpeed", "ColorChange" and both scaling keys default to zero, while the size
// and the colour default to ones. "AlphaValues" is an array of two-component vectors, so it is a
// list of pairs and not a list of single floats.
inline constexpr GoldenRow kGoldenNpolygonRows[] = {
    {"IsBillboard", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"IsProjection", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Width", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", "Width"},
    {"Height", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", "Height"},
    {"RotateSpeed", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", "RotationSpeed"},
    {"MoveSpeed", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 0, 0)", "MoveSpeed"},
    {"Color", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(1, 1, 1, 1)", "color"},
    {"ColorChange", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(0, 0, 0, 0)", "ColorChange"},
    {"AlphaValues", orvix::kernel::ATTRIB_VEC2_ARRAY, Stored::kWithDefault, "", "AlphaVector"},
    {"ScalingWidth", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", "WidthScaling"},
    {"ScalingHeight", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", "HeightScaling"},
};
// Derives from Nsebase and not from Npolygon, so the size and colour rows are repeated instead of
// inherited. They agree with the Npolygon rows today, but nothing ties them together: a changed
// default there has to be made here as well if it is meant for both classes. "Density" is the only
// key that Npolygon lacks.
inline constexpr GoldenRow kGoldenNunderpolygonRows[] = {
    {"Width", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", "Width"},
    {"Height", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", "Height"},
    {"Density", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Color", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(1, 1, 1, 1)", "color"},
    {"ColorChange", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(0, 0, 0, 0)", "ColorChange"},
};
// The single key of its own is a float, so a script passes 1.0 and not an integer 1 to match the
// type. Timing, pause and reset come from the Nsebase rows.
inline constexpr GoldenRow kGoldenNSpeedUpRows[] = {
    {"Speedup", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", ""},
};
// Shares "StripCount", "TapeWidth" and "Color" with Ntape, yet neither class is the base of the
// other, so each table states them in full. The strip counts differ: 32 here against 10 for Ntape
// and Nfirering. Descriptive texts such as "SampleTime." and "Width." end in a full stop, which is
// part of the expected text.
inline constexpr GoldenRow kGoldenNdynatapeRows[] = {
    {"StripCount", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "32", "StripCount"},
    {"Life", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", "SampleTime."},
    {"TapeWidth", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", "Width."},
    {"TapeAngle", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", "Angle"},
    {"Color", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(1, 1, 1, 1)", "color"},
    {"AlphaTail", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "1", ""},
    {"ShowInBattle", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", "ShowInBattle"},
};
// Holds both markers that come with a default: the last three rows are kMember, the others
// kWithDefault. "RotSpeed" shows why the marker can't be taken from the key, as Nfirering lists
// the same key and type as kWithDefault. "DynaColor" and "DynaColorLength" are two separate arrays
// of different types; the table states nothing about their lengths, so a rule that pairs their
// entries would have to live in the class.
inline constexpr GoldenRow kGoldenNtapeRows[] = {
    {"StripCount", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "10", "StripCount"},
    {"TapeWidth", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", "Width."},
    {"Color", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(1, 1, 1, 1)", "color"},
    {"DynaColor", orvix::kernel::ATTRIB_VEC4_ARRAY, Stored::kWithDefault, "", "color"},
    {"DynaColorLength", orvix::kernel::ATTRIB_FLOAT_ARRAY, Stored::kWithDefault, "", ""},
    {"FlowSpeed", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"DestPoint", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(1, 0, 0)", ""},
    {"WorldDestPoint", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Wave", orvix::kernel::ATTRIB_VEC4_ARRAY, Stored::kWithDefault, "", ""},
    {"WaveRange", orvix::kernel::ATTRIB_FLOAT, Stored::kMember, "0", ""},
    {"TexDensity", orvix::kernel::ATTRIB_FLOAT, Stored::kMember, "2", ""},
    {"RotSpeed", orvix::kernel::ATTRIB_FLOAT, Stored::kMember, "0", ""},
};
// "Color" and "ColorChange" have the same types and defaults as in the polygon tables but no
// descriptive text, so these rows can't be replaced by a shared copy. "Height" differs in its
// default too: 2 here, 1 for Npolygon and Nunderpolygon.
inline constexpr GoldenRow kGoldenNfireringRows[] = {
    {"StripCount", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "10", "StripCount"},
    {"TextureTile", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", ""},
    {"RadiusTop", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", ""},
    {"RadiusBottom", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", ""},
    {"Height", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "2", ""},
    {"RotSpeed", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"DecayTime", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"Scaling", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 0, 0)", ""},
    {"Color", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(1, 1, 1, 1)", ""},
    {"ColorChange", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(0, 0, 0, 0)", ""},
};
// The three particle tables share many keys but no common base below Nsebase, so each one repeats
// them with its own defaults. "CountMax" is 40 and "Life" is 2 here, against 50 and 5 in the other
// two. EmitRate times Life equals CountMax in this table (20 * 2 = 40) but not in the ring table
// (20 * 5 = 100 against 50), so don't derive one row from the others. The Chinese text on "Planar"
// means flat 2D particles and, like any text here, has to keep its encoding.
inline constexpr GoldenRow kGoldenNparticlesysRows[] = {
    {"Planar", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", "2d平面粒子"},
    {"IsAbsPosition", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", "Is Abs position"},
    {"CountMax", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "40", "CountMax"},
    {"EmitRate", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "20", "EmitRate"},
    {"EmitTime", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", "EmitTime"},
    {"EmitRangeMin", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 0, 0)", "EmitRangeMin"},
    {"EmitRangeMax", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 0, 0)", "EmitRangeMax"},
    {"EmitDirMin", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(-0.5, 1, -0.5)", "EmitDirMin"},
    {"EmitDirMax", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0.5, 1, 0.5)", "EmitDirMax"},
    {"MovToPoint", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 0, 0)", ""},
    {"EmitSpeedMin", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "2.5", "EmitSpeedMin"},
    {"EmitSpeedMax", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "5", "EmitSpeedMax"},
    {"EmitSizeMin", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0.2", "EmitSizeMin"},
    {"EmitSizeMax", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0.2", "EmitSizeMax"},
    {"SizeChange", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"EmitColorMin", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(1, 1, 1, 1)", "color"},
    {"EmitColorMax", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(1, 1, 1, 1)", "color"},
    {"ColorChange", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(0, 0, 0, 0)", "ColorChange"},
    {"AlphaValues", orvix::kernel::ATTRIB_VEC2_ARRAY, Stored::kWithDefault, "", "AlphaVector"},
    {"Life", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "2", "Life"},
    {"Resistance", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", "Resistance"},
    {"Gravity", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 0, 0)", "Gravity"},
    {"IsGlobalEffect", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", "Is Global Effect?"},
    {"RotateSpeedMin", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", "Self Rotation Speed Min"},
    {"RotateSpeedMax", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", "Self Rotation Speed Max"},
    {"FollowPath", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", "Follow Path"},
    {"FollowAngle", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1.57", "Follow Path Angle"},
    {"collide", orvix::kernel::ATTRIB_INT, Stored::kMember, "0", ""},
    {"collide_effect", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", "multiline"},
};
// Takes the place of the direction and speed keys of Nparticlesys with a rotation axis, an angle,
// a radius and a movement, given mostly as Min and Max pairs. Each pair has equal values by
// default, for example a radius from 1 to 1 and a size from 0.2 to 0.2, so the default ranges have
// no spread. It has no "RotateSpeedMin" or "RotateSpeedMax", which both other particle tables do
// have. The spelling "EmitAngelMin" is the key itself and has to stay as it is.
inline constexpr GoldenRow kGoldenNparticleringRows[] = {
    {"IsAbsPosition", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", "Is Abs position"},
    {"CountMax", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "50", "CountMax"},
    {"EmitRate", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "20", "EmitRate"},
    {"EmitTime", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", "EmitTime"},
    {"EmitRotAxisMin", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 1, 0)", ""},
    {"EmitRotAxisMax", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 1, 0)", ""},
    {"EmitAngelMin", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"EmitAngelMax", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"EmitRadiusMin", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", ""},
    {"EmitRadiusMax", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", ""},
    {"RadiusChange", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"EmitRotSpeedMin", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", ""},
    {"EmitRotSpeedMax", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", ""},
    {"EmitMovDirMin", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 1, 0)", ""},
    {"EmitMovDirMax", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 1, 0)", ""},
    {"EmitMovToPoint", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 0, 0)", ""},
    {"EmitMovSpeedMin", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", ""},
    {"EmitMovSpeedMax", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", ""},
    {"EmitColorMin", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(1, 1, 1, 1)", "color"},
    {"EmitColorMax", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(1, 1, 1, 1)", "color"},
    {"ColorChange", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(0, 0, 0, 0)", "ColorChange"},
    {"EmitSizeMin", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0.2", ""},
    {"EmitSizeMax", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0.2", ""},
    {"SizeChange", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"Life", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "5", "Life"},
    {"Resistance", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", "Resistance"},
    {"Gravity", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 0, 0)", "Gravity"},
    {"IsGlobalEffect", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", "Is Global Effect?"},
    {"FollowPath", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", "Follow Path"},
    {"FollowAngle", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1.57", "Follow Path Angle"},
    {"AlphaValues", orvix::kernel::ATTRIB_VEC2_ARRAY, Stored::kWithDefault, "", "AlphaVector"},
};
// Has no keys for an emit range or direction and no "AlphaValues", unlike Nparticlesys; in their
// place come four model keys at the end. The descriptive texts of "EmitColorMin" and
// "EmitColorMax" repeat the key here, where the two other particle tables say "color", so a block
// copied from those tables would bring in the wrong text.
inline constexpr GoldenRow kGoldenNparticlevertexsysRows[] = {
    {"IsAbsPosition", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", "Is Abs position"},
    {"CountMax", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "50", "CountMax"},
    {"EmitRate", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "20", "EmitRate"},
    {"EmitTime", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", "EmitTime"},
    {"EmitSpeedMin", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "2.5", "EmitSpeedMin"},
    {"EmitSpeedMax", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "5", "EmitSpeedMax"},
    {"EmitSizeMin", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0.2", "EmitSizeMin"},
    {"EmitSizeMax", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0.2", "EmitSizeMax"},
    {"SizeChange", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"EmitColorMin", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(1, 1, 1, 1)", "EmitColorMin"},
    {"EmitColorMax", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(1, 1, 1, 1)", "EmitColorMax"},
    {"ColorChange", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(0, 0, 0, 0)", "ColorChange"},
    {"Life", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "5", "Life"},
    {"Resistance", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", "Resistance"},
    {"Gravity", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 0, 0)", "Gravity"},
    {"IsGlobalEffect", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", "Is Global Effect?"},
    {"RotateSpeedMin", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", "Self Rotation Speed Min"},
    {"RotateSpeedMax", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", "Self Rotation Speed Max"},
    {"FollowPath", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", "Follow Path"},
    {"FollowAngle", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1.57", "Follow Path Angle"},
    {"file", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", "Set Model Model"},
    {"ShowModel", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "1", "Show Model"},
    {"IsDynamicModel", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", "The Source Model is Dynamic"},
    {"ModelUpdateSpeed", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", "Dynamic Model Update Speed"},
};
// "shake" is an integer with a default of 1, while "amplification" is an array of three-component
// vectors, so a single vector is not of the expected type.
inline constexpr GoldenRow kGoldenNShakeRows[] = {
    {"shake", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "1", ""},
    {"amplification", orvix::kernel::ATTRIB_VEC3_ARRAY, Stored::kWithDefault, "", ""},
};
// Both rows are kept with defaults. "convolve" is an integer and "blurdelay" a float, so they need
// values of different types even when a whole number is set.
inline constexpr GoldenRow kGoldenNFaintRows[] = {
    {"convolve", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"blurdelay", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0.6", ""},
};
// Movement, scale and rotation follow one pattern: an initial value, a loop switch that defaults
// to 0, and an array of keys. The types are less regular, as "InitAngel" is a single float while
// "RotKeys" is an array of three-component vectors, just like the movement and scale keys.
// "InitScale" defaults to ones and the other initial values to zero.
inline constexpr GoldenRow kGoldenNPostEffectRows[] = {
    {"InitOffset", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 0, 0)", ""},
    {"InitScale", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(1, 1, 1)", ""},
    {"InitAngel", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"MoveLoop", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"MoveKeys", orvix::kernel::ATTRIB_VEC3_ARRAY, Stored::kWithDefault, "", ""},
    {"ScaleLoop", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"ScaleKeys", orvix::kernel::ATTRIB_VEC3_ARRAY, Stored::kWithDefault, "", ""},
    {"RotLoop", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"RotKeys", orvix::kernel::ATTRIB_VEC3_ARRAY, Stored::kWithDefault, "", ""},
    {"beforeGUI", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
};
// "time" and "color" are parallel in form only: one is an array of floats, the other an array of
// four-component vectors, and no row states that their lengths have to agree. "beforeGUI" repeats
// the NPostEffect row, since both classes come straight from Nsebase.
inline constexpr GoldenRow kGoldenNfadeRows[] = {
    {"time", orvix::kernel::ATTRIB_FLOAT_ARRAY, Stored::kWithDefault, "", ""},
    {"color", orvix::kernel::ATTRIB_VEC4_ARRAY, Stored::kWithDefault, "", "color"},
    {"beforeGUI", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
};
// The base is Node, so this class gets none of the effect keys and lists its own "Skin", with the
// same type, default and text as the Nsebase row. A change to that row does not carry over to this
// one.
inline constexpr GoldenRow kGoldenNBGImageRows[] = {
    {"Rect", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(0, 0, 0, 0)", "Rect."},
    {"Skin", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", "filename filter=skin file|*.skin;*.skinb"},
};
// "Reset" is listed here because the base is Node: the key of the same name in the Nsebase table
// is not inherited. Both are kScriptOnly integers, but what the Nsebase key does to the play state
// says nothing about this one.
inline constexpr GoldenRow kGoldenNclusterRows[] = {
    {"file", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", "filter=cluster file|*.cluster||filename"},
    {"cycle", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Reset", orvix::kernel::ATTRIB_INT, Stored::kScriptOnly, "", ""},
};
// The text on "param" gives the order of the components: x is dis, y is alpha and z is size. The
// textures are in a separate array, so an edit to one array leaves the other as it was.
inline constexpr GoldenRow kGoldenNlensflareRows[] = {
    {"param", orvix::kernel::ATTRIB_VEC3_ARRAY, Stored::kWithDefault, "", "float3(dis, alpha, size)"},
    {"tex", orvix::kernel::ATTRIB_STRING_ARRAY, Stored::kWithDefault, "", "filter=texture|*.dds;*.png;*.tga||filename"},
};
// Most rows are kWithDefault; the last three, "interval_from", "interval_to" and "start", are
// kMember and default to 0. "loop" defaults to 1, unlike the loop switches of NPostEffect and the
// "cycle" key of Ncluster, which default to 0. The gain keys start with "gain" at the upper bound,
// 1 in a range from 0 to 1.
inline constexpr GoldenRow kGoldenNsndRows[] = {
    {"file", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", "filename filter=wave file|*.wav||"},
    {"loop", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "1", ""},
    {"gain", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", ""},
    {"gainmin", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"gainmax", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", ""},
    {"pitch", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", ""},
    {"posrelative", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"refdis", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", ""},
    {"maxdis", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "100", ""},
    {"rolloff", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", ""},
    {"inner", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "360", ""},
    {"outer", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "360", ""},
    {"outergain", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0.5", ""},
    {"interval_from", orvix::kernel::ATTRIB_FLOAT, Stored::kMember, "0", ""},
    {"interval_to", orvix::kernel::ATTRIB_FLOAT, Stored::kMember, "0", ""},
    {"start", orvix::kernel::ATTRIB_FLOAT, Stored::kMember, "0", ""},
};
// Each entry is the class name, the name of its base, the rows and the number of rows. The number
// is typed by hand and has to follow each edit: with 30 rows and a count of 29, the last row would
// go unseen, and a count above the array's length would lead a reader past its end. A null pointer
// with 0 means that the class adds no keys, not that it has none; BlackBackGround still answers to
// "StartTime" through Nsebase. Bases that are in this list stand above the classes derived from
// them; keep new entries in that order.
inline constexpr GoldenTable kGoldenLevelEffectTables[] = {
    {"Widget", "q5Object", kGoldenWidgetRows, 9},
    {"Ntextsegment", "Node", kGoldenNtextsegmentRows, 8},
    {"q5Image", "q5Object", kGoldenq5ImageRows, 2},
    {"IImageCodec", "q5Object", nullptr, 0},
    {"IJpegCodec", "IImageCodec", nullptr, 0},
    {"IPNGCodec", "IImageCodec", nullptr, 0},
    {"IBmpCodec", "IImageCodec", nullptr, 0},
    {"IGifCodec", "IImageCodec", nullptr, 0},
    {"ITiffCodec", "IImageCodec", nullptr, 0},
    {"IAnyCodec", "IImageCodec", nullptr, 0},
    {"IDDSCodec", "IImageCodec", nullptr, 0},
    {"NetTCPSelect", "q5Object", nullptr, 0},
    {"NetTCPNBlock", "q5Object", nullptr, 0},
    {"NetTCPCompIO", "q5Object", nullptr, 0},
    {"Npolygonsoup", "Node", kGoldenNpolygonsoupRows, 7},
    {"Nwindgrass", "Npolygonsoup", kGoldenNwindgrassRows, 1},
    {"Nbbgrass", "Nwindgrass", nullptr, 0},
    {"Nwater", "Node", kGoldenNwaterRows, 7},
    {"Nlandscape", "Ntransform", kGoldenNlandscapeRows, 8},
    {"Nlevelconfig", "Ntransform", kGoldenNlevelconfigRows, 3},
    {"NPortalWorld", "Ntransform", nullptr, 0},
    {"Nsebase", "Node", kGoldenNsebaseRows, 9},
    {"BlackBackGround", "Nsebase", nullptr, 0},
    {"Npolygon", "Nsebase", kGoldenNpolygonRows, 11},
    {"Nunderpolygon", "Nsebase", kGoldenNunderpolygonRows, 5},
    {"NSpeedUp", "Nsebase", kGoldenNSpeedUpRows, 1},
    {"Ndynatape", "Nsebase", kGoldenNdynatapeRows, 7},
    {"Ntape", "Nsebase", kGoldenNtapeRows, 12},
    {"Nfirering", "Nsebase", kGoldenNfireringRows, 10},
    {"Nparticlesys", "Nsebase", kGoldenNparticlesysRows, 29},
    {"Nparticlering", "Nsebase", kGoldenNparticleringRows, 31},
    {"Nparticlevertexsys", "Nsebase", kGoldenNparticlevertexsysRows, 24},
    {"NShake", "Nsebase", kGoldenNShakeRows, 2},
    {"NFaint", "Nsebase", kGoldenNFaintRows, 2},
    {"NPostEffect", "Nsebase", kGoldenNPostEffectRows, 10},
    {"Nfade", "Nsebase", kGoldenNfadeRows, 3},
    {"NBGImage", "Node", kGoldenNBGImageRows, 2},
    {"Ncluster", "Node", kGoldenNclusterRows, 3},
    {"Nlensflare", "Node", kGoldenNlensflareRows, 2},
    {"Nsnd", "Node", kGoldenNsndRows, 16},
};
// clang-format on

}  // namespace orvix::test
