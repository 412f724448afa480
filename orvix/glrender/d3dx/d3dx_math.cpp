// D3DX matrix transpose, inverse and product.
#include <cmath>

#include "platform/d3d9/d3dx9.h"

// Transposes, multiplies and inverts 4 x 4 matrices, each function working on a local copy or
// result before it writes the output. The output may therefore be the same matrix as an input.
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
  const D3DXMATRIX source = *m;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) out->m[row][column] = source.m[column][row];
  }
  return out;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* m1, const D3DXMATRIX* m2) {
  D3DXMATRIX product{};
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += m1->m[row][k] * m2->m[k][column];
      product.m[row][column] = sum;
    }
  }
  *out = product;
  return out;
}

// Gauss-Jordan elimination with partial pivoting, in double precision.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
  // The left half starts as the input and the right half as the identity; reducing the left to the
  // identity turns the right into the inverse.
  double a[4][8];
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      a[row][column] = m->m[row][column];
      a[row][column + 4] = row == column ? 1.0 : 0.0;
    }
  }
  double det = 1.0;
  for (int column = 0; column < 4; ++column) {
    int pivot = column;
    for (int row = column + 1; row < 4; ++row) {
      if (std::fabs(a[row][column]) > std::fabs(a[pivot][column])) pivot = row;
    }
    // No usable pivot means the matrix counts as singular; out and determinant are left untouched.
    if (std::fabs(a[pivot][column]) < 1e-12) return nullptr;
    if (pivot != column) {
      for (int k = 0; k < 8; ++k) std::swap(a[pivot][k], a[column][k]);
      // Each row swap flips the determinant's sign.
      det = -det;
    }
    // Kept aside because the division below overwrites this element with 1. Pivots 2, 4, 1 and 1
    // without swaps give a determinant of 8.
    const double diagonal = a[column][column];
    det *= diagonal;
    for (int k = 0; k < 8; ++k) a[column][k] /= diagonal;
    for (int row = 0; row < 4; ++row) {
      if (row == column) continue;
      const double factor = a[row][column];
      for (int k = 0; k < 8; ++k) a[row][k] -= factor * a[column][k];
    }
  }
  if (determinant != nullptr) *determinant = static_cast<float>(det);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      out->m[row][column] = static_cast<float>(a[row][column + 4]);
    }
  }
  return out;
}
