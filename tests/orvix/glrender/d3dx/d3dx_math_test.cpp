// D3DX matrix transpose, product and inverse.
#include <gtest/gtest.h>

#include "platform/d3d9/d3dx9.h"

namespace {

// Fills the matrix row by row: value i goes to m[i / 4][i % 4], so the thirteenth value (i = 12)
// becomes m[3][0], which is _41. A shorter list leaves zeros; a list of more than sixteen would
// write past the array.
D3DXMATRIX MatrixOfRows(std::initializer_list<float> values) {
  D3DXMATRIX m{};
  int i = 0;
  for (float v : values) m.m[i / 4][i % 4] = v, ++i;
  return m;
}

void ExpectNearMatrix(const D3DXMATRIX& a, const D3DXMATRIX& b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-4f) << r << "," << c;
}

const D3DXMATRIX kIdentityMatrix = MatrixOfRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

TEST(D3DXMatrix, ProductAppliesTheFirstMatrixFirst) {
  // Row vectors: translate by (5, 0, 0), then scale by 2.
  const D3DXMATRIX translate = MatrixOfRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1});
  const D3DXMATRIX scale = MatrixOfRows({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
  D3DXMATRIX both;
  D3DXMatrixMultiply(&both, &translate, &scale);
  // The translation of 5 passes through the later scale and becomes 10. In the other order _41
  // would stay 5.
  EXPECT_FLOAT_EQ(both._41, 10.0f);
  EXPECT_FLOAT_EQ(both._11, 2.0f);
  // The result may be one of the inputs.
  D3DXMATRIX inPlace = translate;
  D3DXMatrixMultiply(&inPlace, &inPlace, &scale);
  ExpectNearMatrix(inPlace, both);
  D3DXMatrixTranspose(&inPlace, &inPlace);
  // Transposing moves the translation from the bottom row to the last column.
  EXPECT_FLOAT_EQ(inPlace._14, 10.0f);
  EXPECT_FLOAT_EQ(inPlace._41, 0.0f);
}

TEST(D3DXMatrix, InverseUndoesTheMatrixOrRefusesASingularOne) {
  const D3DXMATRIX invertible[] = {
      kIdentityMatrix,
      MatrixOfRows({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 3, -4, 7, 1}),
      // A zero at the first pivot needs a row swap.
      MatrixOfRows({0, 2, 0, 0, 1, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}),
      MatrixOfRows({2, 1, 0, 0, 1, 3, 1, 0, 0, 1, 4, 1, 0.5f, 0, 1, 5}),
  };
  for (const D3DXMATRIX& m : invertible) {
    D3DXMATRIX inverse, product;
    float determinant = 0.0f;
    // Success returns the output pointer itself. The test stops here on failure, since the product
    // below would read an unset inverse.
    ASSERT_EQ(D3DXMatrixInverse(&inverse, &determinant, &m), &inverse);
    EXPECT_NE(determinant, 0.0f);
    D3DXMatrixMultiply(&product, &m, &inverse);
    ExpectNearMatrix(product, kIdentityMatrix);
  }
  // The second row is twice the first, so the determinant is zero.
  const D3DXMATRIX singular = MatrixOfRows({1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1});
  D3DXMATRIX untouched = kIdentityMatrix;
  // The determinant pointer is optional, and a refusal leaves the output matrix as it was.
  EXPECT_EQ(D3DXMatrixInverse(&untouched, nullptr, &singular), nullptr);
  ExpectNearMatrix(untouched, kIdentityMatrix);
  // The determinant of a swap-and-scale matrix carries the swap's sign.
  float determinant = 0.0f;
  D3DXMATRIX inverse;
  D3DXMatrixInverse(&inverse, &determinant, &invertible[2]);
  // One row swap gives the minus sign, and the entries give 2 * 1 * 4 * 1 = 8.
  EXPECT_NEAR(determinant, -8.0f, 1e-5f);
}

}  // namespace
