// The row loops in 256-bit registers: only this file is built for AVX2, run where the CPU has it.
#include <immintrin.h>

#include "graphics/blend_kernels.h"
#include "graphics/blend_rows.h"

namespace tavrin::blend {

void keyedRowAvx2(uint32_t* d, const uint32_t* s, int n, uint32_t key);
void alphaRowAvx2(uint32_t* d, const uint32_t* s, int n);
void mixRowAvx2(uint32_t* d, const uint32_t* s, const uint32_t* o, int n, const Mix& m);

namespace {

struct Avx2 {
  using V = __m256i;
  static constexpr int N = 8;
  static V load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
  static void store(uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
  static V set1(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  static V and_(V a, V b) { return _mm256_and_si256(a, b); }
  static V or_(V a, V b) { return _mm256_or_si256(a, b); }
  static V add8(V a, V b) { return _mm256_add_epi8(a, b); }
  static V sub8(V a, V b) { return _mm256_sub_epi8(a, b); }
  static V subsu8(V a, V b) { return _mm256_subs_epu8(a, b); }
  static V add32(V a, V b) { return _mm256_add_epi32(a, b); }
  static V mulhi16(V a, V b) { return _mm256_mulhi_epu16(a, b); }
  static V cmpeq32(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
  template <int k>
  static V sll32(V a) {
    return _mm256_slli_epi32(a, k);
  }
  template <int k>
  static V srl32(V a) {
    return _mm256_srli_epi32(a, k);
  }
  // Bytes of a where mask is set, of b elsewhere (masks here are whole bytes).
  static V select(V mask, V a, V b) { return _mm256_blendv_epi8(b, a, mask); }
};

}  // namespace

void keyedRowAvx2(uint32_t* d, const uint32_t* s, int n, uint32_t key) {
  keyedRowOf<Avx2>(d, s, n, key);
}

void alphaRowAvx2(uint32_t* d, const uint32_t* s, int n) { alphaRowOf<Avx2>(d, s, n); }

void mixRowAvx2(uint32_t* d, const uint32_t* s, const uint32_t* o, int n, const Mix& m) {
  mixRowFor<Avx2>(d, s, o, n, m);
}

}  // namespace tavrin::blend
