// The vector forms of the row loops give the scalar reference's bytes, tails included.
#include "graphics/blend_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "graphics/surface.h"

namespace tavrin::blend {
namespace {

// Compares the vector forms of the mixing, alpha and keyed row loops with the scalar one on random
// rows. Both forms start from the same destination row and must end with equal rows, alpha bytes
// included. Forms the processor lacks are left out, and with none at all the test is skipped.
const char* isaName(Isa isa) {
  return isa == Isa::Sse2 ? "SSE2" : isa == Isa::Avx2 ? "AVX2" : "scalar";
}

std::vector<uint32_t> randomRow(std::mt19937& rng, int n) {
  std::vector<uint32_t> row(static_cast<size_t>(n));
  for (uint32_t& p : row) {
    p = static_cast<uint32_t>(rng());
    switch (rng() % 10) {
      case 0:
        p = (p & 0xFF000000u) | colorKey;
        break;  // the key under any alpha
      case 1:
        p |= 0xFF000000u;
        break;
      case 2:
        p &= 0x00FFFFFFu;
        break;
      case 3:
        p = (p & 0x00FFFFFFu) | (rng() % 2 ? 0x80000000u : 0x7F000000u);
        break;
      case 4:
        p = (p & 0xFF000000u) | (rng() % 2 ? 0xFFFFFFu : 0);
        break;  // channel extremes
      default:
        break;
    }
  }
  return row;
}

TEST(BlendRows, EveryVectorFormMatchesTheScalarReference) {
  std::vector<Isa> forms;
  for (Isa isa : {Isa::Sse2, Isa::Avx2})
    if (available(isa)) forms.push_back(isa);
  if (forms.empty()) GTEST_SKIP() << "no vector unit on this processor";

  std::mt19937 rng(4242);
  for (Isa isa : forms) {
    SCOPED_TRACE(isaName(isa));
    for (int round = 0; round < 600; ++round) {
      int n = static_cast<int>(rng() % 45);  // lengths below, at and past the register widths
      auto s = randomRow(rng, n), o = randomRow(rng, n), d = randomRow(rng, n);
      Mix m;
      m.level = round < 256 ? static_cast<uint32_t>(round) : rng() % 256;
      m.toward = static_cast<Toward>(rng() % 3);
      m.color = rng() & 0xFFFFFF;
      m.keyed = rng() % 2;
      m.key = rng() % 2 ? colorKey : static_cast<uint32_t>(rng());

      auto want = d, got = d;
      mixRow(Isa::Scalar, want.data(), s.data(), o.data(), n, m);
      mixRow(isa, got.data(), s.data(), o.data(), n, m);
      ASSERT_EQ(got, want) << "mix, round " << round;

      want = got = d;
      alphaRow(Isa::Scalar, want.data(), s.data(), n);
      alphaRow(isa, got.data(), s.data(), n);
      ASSERT_EQ(got, want) << "alpha, round " << round;

      want = got = d;
      keyedRow(Isa::Scalar, want.data(), s.data(), n, m.key);
      keyedRow(isa, got.data(), s.data(), n, m.key);
      ASSERT_EQ(got, want) << "keyed, round " << round;
    }
  }
}

TEST(BlendRows, TheBestFormIsOneThatRuns) {
  EXPECT_TRUE(available(best()));
  EXPECT_TRUE(available(Isa::Scalar));
}

}  // namespace
}  // namespace tavrin::blend
