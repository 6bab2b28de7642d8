// The burn-in kernels and their table. Every kernel is deterministic: integer kernels wrap modulo
// 2^32 or 2^64, floating-point kernels keep every intermediate value exactly representable (small
// integers, perfect squares, exact quotients), so x87, SSE and any compiler give the same bits and a
// wrong bit is a fault of the processor or the memory. The known answers are literals worked out by
// tools/burnin_answers.py, a separate implementation of the same kernels.
#include "cpu_burnin.h"
#include "resource.h"

#include <cmath>
#include <cstdint>
#include <xmmintrin.h>
#include <emmintrin.h>

namespace {

// Masks the count to 0..31 and returns x unchanged for 0, because shifting a 32-bit value by 32 is
// undefined; for example Rotl(0x80000001, 1) gives 0x00000003.
inline DWORD Rotl(DWORD x, unsigned r) { r &= 31; return r ? (x << r) | (x >> (32 - r)) : x; }

// ---- integers

DWORD IntLcg(const CBurnWork& w)
{
    DWORD x = w.seed;
    // Each step multiplies, adds a constant and adds the loop index, all wrapping modulo 2^32;
    // adding i makes every iteration different, so a skipped or repeated step changes the answer.
    for (DWORD i = 0; i < w.count; ++i) x = x * 1664525u + 1013904223u + i;
    return x;
}

DWORD IntMul64(const CBurnWork& w)
{
    // The seed fills the high half and the seed xor a constant fills the low half, so the state is
    // never zero for any seed. Both halves are zero only if the seed is 0 and also equals that
    // constant, which cannot happen. A zero state would stay zero under the xor-shifts.
    uint64_t x = (uint64_t(w.seed) << 32) | (w.seed ^ 0x9E3779B9u), acc = 0;
    for (DWORD i = 0; i < w.count; ++i) {
        x ^= x >> 12;
        x ^= x << 25;
        x ^= x >> 27;
        // The product with an odd constant wraps modulo 2^64 and is summed, so every state value
        // counts in the answer.
        acc += x * 0x2545F4914F6CDD1DULL;
    }
    // Folds the 64-bit accumulator to 32 bits by xoring its halves.
    return DWORD(acc) ^ DWORD(acc >> 32);
}

DWORD IntDivMod(const CBurnWork& w)
{
    DWORD x = w.seed, acc = 0;
    for (DWORD i = 0; i < w.count; ++i) {
        x = x * 1103515245u + 12345u;
        // The divisors run over 3..258 here and 7..1030 below, so neither is ever zero and the
        // divider sees many small divisors.
        DWORD q = x / ((i & 0xFF) + 3);
        DWORD r = x % ((i & 0x3FF) + 7);
        // Multiplying by 31 before adding makes the order of the results matter, not only their
        // set.
        acc = acc * 31u + (q ^ r);
    }
    return acc;
}

DWORD IntRotate(const CBurnWork& w)
{
    DWORD x = w.seed;
    for (DWORD i = 0; i < w.count; ++i) {
        // The rotation runs over 1..31 and is never 0, so each step really moves bits.
        x = Rotl(x, (i % 31) + 1);
        x ^= x >> 3;
        x += i * 0x9E3779B9u;
    }
    return x;
}

DWORD IntDiv64(const CBurnWork& w)
{
    uint64_t x = w.seed, acc = 0;
    for (DWORD i = 0; i < w.count; ++i) {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        // Or-ing 1 makes the divisor odd and at least 1, so it is never zero. The remainder below
        // adds a value under 1000003.
        acc += x / ((x >> 40) | 1);
        acc ^= x % 1000003ULL;
    }
    return DWORD(acc) ^ DWORD(acc >> 32);
}

// ---- floating point (exact)

DWORD FloatMulAdd(const CBurnWork& w)
{
    volatile double m = 1048573.0;  // kept in memory, so the loop does not become integer code
    double a = double(w.seed % 1000);
    // a stays below 1048573 and a*31 + 999 stays below 2^25, far inside a double's 53-bit
    // mantissa, so the product, the sum and the remainder are all exact.
    for (DWORD i = 0; i < w.count; ++i) a = std::fmod(a * 31.0 + double(i % 1000), m);
    return DWORD(a);
}

DWORD FloatDivSqrt(const CBurnWork& w)
{
    volatile double three = 3.0;
    double acc = 0.0;
    for (DWORD i = 0; i < w.count; ++i) {
        // k runs over 1..46340, and 46340^2 = 2147395600 is below 2^31. So k*k and 3*k*k are
        // exact, sqrt(k*k) is exactly k and the quotient is exactly 3k. Each step adds 4k before
        // the remainder.
        double k = double((i * 7u + w.seed) % 46340u + 1u);
        double q = std::sqrt(k * k);
        double d = (k * k * three) / k;
        acc = std::fmod(acc + q + d, 16777213.0);
    }
    return DWORD(acc);
}

DWORD FloatSingle(const CBurnWork& w)
{
    volatile float m = 65521.0f;
    float f = float(w.seed % 100);
    for (DWORD i = 0; i < w.count; ++i) {
        // With f below 65521, f*3 + 6 is at most 196569, below 2^24, so it is exact in a float. At
        // most three subtractions bring it back below m: 196569 - 3*65521 = 6.
        f = f * 3.0f + float(i % 7);
        while (f >= m) f -= m;
    }
    return DWORD(f);
}

DWORD FloatHorner(const CBurnWork& w)
{
    static const double coef[8] = {7, 3, 11, 5, 13, 2, 17, 19};
    volatile double m = 1000003.0;
    double acc = double(w.seed % 1000);
    for (DWORD i = 0; i < w.count; ++i) {
        double x = double(i % 13);
        double p = 0.0;
        // x is 0..12 and p stays below 1000003, so p*x + 19 stays below 1.3e7 and is exact; the
        // remainder after every coefficient keeps it that way.
        for (double c : coef) p = std::fmod(p * x + c, m);
        acc = std::fmod(acc * 7.0 + p, m);
    }
    return DWORD(acc);
}

// ---- SSE (single-precision vectors); built for SSE only, run only when CPUID reports it. The
// stack is realigned on entry, as a thread's stack on 32-bit Windows is aligned to 4 bytes only.

#define VLT_SSE __attribute__((target("sse"), force_align_arg_pointer, noinline))
#define VLT_SSE2 __attribute__((target("sse2"), force_align_arg_pointer, noinline))

VLT_SSE DWORD SseMulAdd(const CBurnWork& w)
{
    float s = float(w.seed % 97);
    __m128 v = _mm_set_ps(s + 3, s + 2, s + 1, s);
    const __m128 two = _mm_set1_ps(2.0f), m = _mm_set1_ps(65521.0f);
    for (DWORD i = 0; i < w.count; ++i) {
        v = _mm_add_ps(_mm_mul_ps(v, two), _mm_set1_ps(float(i % 5)));
        // The compare sets all bits in the lanes at or above m; and-ing with m yields m there and
        // 0 elsewhere, so only those lanes drop by m.
        v = _mm_sub_ps(v, _mm_and_ps(_mm_cmpge_ps(v, m), m));
        // A second pass is needed because 2v + 4 can reach 2m + 2. For example v = 65520 and i%5 =
        // 4 give 131044, then 65523 after one pass, then 2.
        v = _mm_sub_ps(v, _mm_and_ps(_mm_cmpge_ps(v, m), m));
    }
    float out[4];
    _mm_storeu_ps(out, v);
    // Weighting the lanes by powers of 7 makes swapped lanes change the answer.
    return DWORD(out[0]) + 7u * DWORD(out[1]) + 49u * DWORD(out[2]) + 343u * DWORD(out[3]);
}

VLT_SSE DWORD SseSqrtDiv(const CBurnWork& w)
{
    __m128 acc = _mm_setzero_ps();
    const __m128 m = _mm_set1_ps(1048573.0f);
    for (DWORD i = 0; i < w.count; ++i) {
        // b runs over 1..4000, so the lanes hold at most 4003. Their squares, at most 16024009,
        // are below 2^24 and exact in a float. Both sqrt and sq/k give exactly k, so max and min
        // each add k.
        DWORD b = (i * 13u + w.seed) % 4000u + 1u;
        __m128 k = _mm_set_ps(float(b + 3), float(b + 2), float(b + 1), float(b));
        __m128 sq = _mm_mul_ps(k, k);
        __m128 r = _mm_sqrt_ps(sq);
        __m128 d = _mm_div_ps(sq, k);
        acc = _mm_add_ps(acc, _mm_max_ps(r, d));
        acc = _mm_add_ps(acc, _mm_min_ps(r, d));
        // acc was below m and gained at most 2*4003, so one conditional subtraction brings it back
        // below m.
        acc = _mm_sub_ps(acc, _mm_and_ps(_mm_cmpge_ps(acc, m), m));
    }
    float out[4];
    _mm_storeu_ps(out, acc);
    return DWORD(out[0]) + 7u * DWORD(out[1]) + 49u * DWORD(out[2]) + 343u * DWORD(out[3]);
}

// ---- SSE2 (integer and double vectors)

VLT_SSE2 DWORD Sse2Int32(const CBurnWork& w)
{
    __m128i v = _mm_set_epi32(int(w.seed + 3), int(w.seed + 2), int(w.seed + 1), int(w.seed));
    for (DWORD i = 0; i < w.count; ++i) {
        // v + (v << 3) is v*9 in each lane, wrapping modulo 2^32; the right shift below is logical
        // per 32-bit lane.
        v = _mm_add_epi32(v, _mm_slli_epi32(v, 3));
        v = _mm_xor_si128(v, _mm_srli_epi32(v, 5));
        v = _mm_add_epi32(v, _mm_set1_epi32(int(i)));
    }
    DWORD out[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
    return out[0] + 3u * out[1] + 5u * out[2] + 7u * out[3];
}

VLT_SSE2 DWORD Sse2Int16(const CBurnWork& w)
{
    short s = short(w.seed & 0x7FFF);
    __m128i v = _mm_set_epi16(short(s + 7), short(s + 6), short(s + 5), short(s + 4), short(s + 3), short(s + 2),
                              short(s + 1), s);
    const __m128i k = _mm_set1_epi16(25173);
    for (DWORD i = 0; i < w.count; ++i) {
        // Keeps the low 16 bits of each lane's product, so the lanes wrap modulo 2^16.
        v = _mm_mullo_epi16(v, k);
        v = _mm_add_epi16(v, _mm_set1_epi16(short(i & 0x7FFF)));
        v = _mm_xor_si128(v, _mm_srli_epi16(v, 7));
    }
    WORD out[8];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
    DWORD acc = 0;
    // Folds the eight lanes in memory order, lane 0 first.
    for (WORD x : out) acc = acc * 65599u + x;
    return acc;
}

VLT_SSE2 DWORD Sse2Double(const CBurnWork& w)
{
    double s = double(w.seed % 1000);
    __m128d v = _mm_set_pd(s + 1, s);
    const __m128d two = _mm_set1_pd(2.0), m = _mm_set1_pd(1048573.0);
    for (DWORD i = 0; i < w.count; ++i) {
        v = _mm_add_pd(_mm_mul_pd(v, two), _mm_set1_pd(double(i % 9)));
        v = _mm_sub_pd(v, _mm_and_pd(_mm_cmpge_pd(v, m), m));
        // i%9 adds up to 8, so a value can reach 2m + 6 and needs both passes to fall below m.
        v = _mm_sub_pd(v, _mm_and_pd(_mm_cmpge_pd(v, m), m));
        // v is below 2^20, so v*v is exact and its square root gives v back. This exercises the
        // multiplier and the square root without changing the value.
        v = _mm_sqrt_pd(_mm_mul_pd(v, v));
    }
    double out[2];
    _mm_storeu_pd(out, v);
    return DWORD(out[0]) + 7u * DWORD(out[1]);
}

// ---- memory patterns over one block: write the whole block, then read it all back; the answer
// folds every word read (relative to the block, so it does not depend on where the block lies).

inline DWORD Fold(DWORD acc, DWORD word) { return acc * 33u + word; }

DWORD MemWalkingOnes(const CBurnWork& w)
{
    DWORD acc = 0;
    // Through volatile, every store and every load reaches memory and none is dropped or merged,
    // so the words are really read back.
    volatile DWORD* b = w.block;
    for (DWORD p = 0; p < w.count; ++p) {
        DWORD bit = (p + w.seed) % 32;
        // Word i holds a single bit at (i + bit) % 32, so neighbouring words hold neighbouring
        // bits, and each pass moves the pattern by one bit.
        for (DWORD i = 0; i < kBurnBlockWords; ++i) b[i] = 1u << ((i + bit) % 32);
        for (DWORD i = 0; i < kBurnBlockWords; ++i) acc = Fold(acc, b[i]);
    }
    return acc;
}

DWORD MemWalkingZeros(const CBurnWork& w)
{
    DWORD acc = 0;
    volatile DWORD* b = w.block;
    for (DWORD p = 0; p < w.count; ++p) {
        DWORD bit = (p + w.seed) % 32;
        for (DWORD i = 0; i < kBurnBlockWords; ++i) b[i] = ~(1u << ((i + bit) % 32));
        for (DWORD i = 0; i < kBurnBlockWords; ++i) acc = Fold(acc, b[i]);
    }
    return acc;
}

DWORD MemAddressInAddress(const CBurnWork& w)
{
    DWORD acc = 0;
    volatile DWORD* b = w.block;
    const DWORD base = DWORD(reinterpret_cast<uintptr_t>(w.block));
    for (DWORD p = 0; p < w.count; ++p) {
        // Each word holds its own address, then on the next pass its complement.
        DWORD flip = (p + w.seed) % 2 ? 0xFFFFFFFFu : 0u;
        for (DWORD i = 0; i < kBurnBlockWords; ++i) b[i] = DWORD(reinterpret_cast<uintptr_t>(b + i)) ^ flip;
        // Undoing the flip and subtracting base leaves the word's byte offset, 4*i (12 for i = 3),
        // so the answer does not depend on where the block lies.
        for (DWORD i = 0; i < kBurnBlockWords; ++i) acc = Fold(acc, (b[i] ^ flip) - base);
    }
    return acc;
}

DWORD MemRandomFill(const CBurnWork& w)
{
    DWORD acc = 0;
    volatile DWORD* b = w.block;
    for (DWORD p = 0; p < w.count; ++p) {
        DWORD x = w.seed + p;
        // Each pass restarts the generator at seed + p, and each word follows from the one before
        // it.
        for (DWORD i = 0; i < kBurnBlockWords; ++i) b[i] = x = x * 1664525u + 1013904223u;
        for (DWORD i = 0; i < kBurnBlockWords; ++i) acc = Fold(acc, b[i]);
    }
    return acc;
}

DWORD MemCheckerboard(const CBurnWork& w)
{
    DWORD acc = 0;
    volatile DWORD* b = w.block;
    for (DWORD p = 0; p < w.count; ++p) {
        // The two patterns are complements and alternate by the parity of i + p + seed, so
        // neighbouring words differ in every bit and each pass swaps them.
        for (DWORD i = 0; i < kBurnBlockWords; ++i) b[i] = ((i + p + w.seed) & 1) ? 0xAAAAAAAAu : 0x55555555u;
        for (DWORD i = 0; i < kBurnBlockWords; ++i) acc = Fold(acc, b[i]);
    }
    return acc;
}

}  // namespace

const std::vector<CBurnKernel>& BurnKernelTable()
{
    // Built once, on the first call, as a function-local static and returned by reference. The
    // rows mix the groups, so kernels of one kind do not all run in a row.
    static const std::vector<CBurnKernel> table = {
        {IDS_BURN_KERNEL_FIRST + 0, BURN_INTEGER, IntLcg, 12345u, 1000000u, 0xB9F66359u},
        {IDS_BURN_KERNEL_FIRST + 1, BURN_FLOAT, FloatMulAdd, 777u, 200000u, 0x000E4261u},
        {IDS_BURN_KERNEL_FIRST + 2, BURN_MEMORY, MemWalkingOnes, 0u, 2u, 0x4573C000u},
        {IDS_BURN_KERNEL_FIRST + 3, BURN_INTEGER, IntMul64, 2024u, 1000000u, 0x8C4CD230u},
        {IDS_BURN_KERNEL_FIRST + 4, BURN_SSE, SseMulAdd, 41u, 1000000u, 0x00AA224Bu},
        {IDS_BURN_KERNEL_FIRST + 5, BURN_MEMORY, MemRandomFill, 99u, 2u, 0xBC500000u},
        {IDS_BURN_KERNEL_FIRST + 6, BURN_INTEGER, IntDivMod, 31337u, 500000u, 0x14E54FADu},
        {IDS_BURN_KERNEL_FIRST + 7, BURN_SSE2, Sse2Int32, 7u, 1000000u, 0x090F02AFu},
        {IDS_BURN_KERNEL_FIRST + 8, BURN_FLOAT, FloatDivSqrt, 5u, 200000u, 0x00DA531Eu},
        {IDS_BURN_KERNEL_FIRST + 9, BURN_MEMORY, MemWalkingZeros, 3u, 2u, 0x251C4000u},
        {IDS_BURN_KERNEL_FIRST + 10, BURN_INTEGER, IntRotate, 4242u, 1000000u, 0xE2AFA6DBu},
        {IDS_BURN_KERNEL_FIRST + 11, BURN_SSE2, Sse2Double, 123u, 500000u, 0x002F6220u},
        {IDS_BURN_KERNEL_FIRST + 12, BURN_MEMORY, MemAddressInAddress, 0u, 2u, 0x8BF00000u},
        {IDS_BURN_KERNEL_FIRST + 13, BURN_FLOAT, FloatSingle, 17u, 1000000u, 0x0000AD35u},
        {IDS_BURN_KERNEL_FIRST + 14, BURN_SSE, SseSqrtDiv, 11u, 500000u, 0x117D71DAu},
        {IDS_BURN_KERNEL_FIRST + 15, BURN_INTEGER, IntDiv64, 8675309u, 300000u, 0x6EDF8994u},
        {IDS_BURN_KERNEL_FIRST + 16, BURN_FLOAT, FloatHorner, 29u, 50000u, 0x000BD3ACu},
        {IDS_BURN_KERNEL_FIRST + 17, BURN_SSE2, Sse2Int16, 1001u, 1000000u, 0x80CE22ADu},
        {IDS_BURN_KERNEL_FIRST + 18, BURN_MEMORY, MemCheckerboard, 1u, 2u, 0xD03C0000u},
    };
    return table;
}
