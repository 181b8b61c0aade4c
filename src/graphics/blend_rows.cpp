// The row loops: the scalar reference, the SSE2 form, and the choice of the widest unit.
#include "graphics/blend_rows.h"

#include "graphics/blend_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavrin::blend {

#if defined(TAVRIN_AVX2_ROWS)
// In blend_rows_avx2.cpp, built for that unit alone.
void keyedRowAvx2(uint32_t* d, const uint32_t* s, int n, uint32_t key);
void alphaRowAvx2(uint32_t* d, const uint32_t* s, int n);
void mixRowAvx2(uint32_t* d, const uint32_t* s, const uint32_t* o, int n, const Mix& m);
#endif

namespace {

#if defined(__SSE2__)
// The unit handed as U to the row templates: four pixels a register, with the same operation names
// as the AVX2 unit, so both run the same kernels.
struct Sse2 {
  using V = __m128i;
  static constexpr int N = 4;
  // Unaligned, since a clipped row can start at any column.
  static V load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
  static void store(uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
  static V set1(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  static V and_(V a, V b) { return _mm_and_si128(a, b); }
  static V or_(V a, V b) { return _mm_or_si128(a, b); }
  static V add8(V a, V b) { return _mm_add_epi8(a, b); }
  static V sub8(V a, V b) { return _mm_sub_epi8(a, b); }
  // Saturates at 0, so of a − b and b − a at least one is 0 in each channel; the kernels rely on
  // that to avoid signed arithmetic.
  static V subsu8(V a, V b) { return _mm_subs_epu8(a, b); }
  static V add32(V a, V b) { return _mm_add_epi32(a, b); }
  // High half of the unsigned product: 255 times level 128 held as 0x8000 gives 127, the floor of
  // 127.5.
  static V mulhi16(V a, V b) { return _mm_mulhi_epu16(a, b); }
  static V cmpeq32(V a, V b) { return _mm_cmpeq_epi32(a, b); }
  template <int k>
  static V sll32(V a) {
    return _mm_slli_epi32(a, k);
  }
  template <int k>
  static V srl32(V a) {
    return _mm_srli_epi32(a, k);
  }
  // Bits of a where mask is set, of b elsewhere.
  static V select(V mask, V a, V b) {
    // SSE2 has no blend instruction; andnot inverts its first operand, the mask.
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
  }
};
#endif

}  // namespace

bool available(Isa isa) {
  switch (isa) {
    case Isa::Scalar:
      return true;
    case Isa::Sse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case Isa::Avx2:
#if defined(TAVRIN_AVX2_ROWS)
      // Being compiled in is not enough: the processor is asked as well.
      return __builtin_cpu_supports("avx2");
#else
      return false;
#endif
  }
  return false;
}

Isa best() {
  // Chosen on the first call and kept, so calling this for each row costs no new processor query.
  static const Isa chosen = available(Isa::Avx2)   ? Isa::Avx2
                            : available(Isa::Sse2) ? Isa::Sse2
                                                   : Isa::Scalar;
  return chosen;
}

// isa is not checked against the processor, so pass one that available() accepts. A form left out
// of the build falls through to the scalar loop.
void keyedRow(Isa isa, uint32_t* d, const uint32_t* s, int n, uint32_t key) {
#if defined(TAVRIN_AVX2_ROWS)
  if (isa == Isa::Avx2) return keyedRowAvx2(d, s, n, key);
#endif
#if defined(__SSE2__)
  if (isa == Isa::Sse2) return keyedRowOf<Sse2>(d, s, n, key);
#endif
  (void)isa;
  keyedPixels(d, s, 0, n, key);
}

void alphaRow(Isa isa, uint32_t* d, const uint32_t* s, int n) {
#if defined(TAVRIN_AVX2_ROWS)
  if (isa == Isa::Avx2) return alphaRowAvx2(d, s, n);
#endif
#if defined(__SSE2__)
  if (isa == Isa::Sse2) return alphaRowOf<Sse2>(d, s, n);
#endif
  (void)isa;
  alphaPixels(d, s, 0, n);
}

// o is read only for Toward::Other and may be null otherwise. A level of 256 would overflow the
// vector forms' 16-bit lanes.
void mixRow(Isa isa, uint32_t* d, const uint32_t* s, const uint32_t* o, int n, const Mix& m) {
#if defined(TAVRIN_AVX2_ROWS)
  if (isa == Isa::Avx2) return mixRowAvx2(d, s, o, n, m);
#endif
#if defined(__SSE2__)
  if (isa == Isa::Sse2) return mixRowFor<Sse2>(d, s, o, n, m);
#endif
  (void)isa;
  mixPixels(d, s, o, 0, n, m);
}

}  // namespace tavrin::blend
