#!/usr/bin/env python3
"""Known answers of the CPU burn-in kernels, worked out apart from the program's own code.

Each kernel is written again here from its description (integer arithmetic modulo 2^32 or 2^64,
floating-point arithmetic whose values stay exactly representable, memory patterns folded as
acc = acc * 33 + word). The printed literals are the answers in app/tools/cpu_burnin_kernels.cpp.
Run: python3 tools/burnin_answers.py
"""
import math
import struct

M32 = 0xFFFFFFFF
M64 = 0xFFFFFFFFFFFFFFFF
BLOCK = 256 * 1024


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def rotl(x, r):
    r &= 31
    return ((x << r) | (x >> (32 - r))) & M32 if r else x


def int_lcg(seed, n):
    x = seed
    for i in range(n):
        x = (x * 1664525 + 1013904223 + i) & M32
    return x


def int_mul64(seed, n):
    x = ((seed << 32) | (seed ^ 0x9E3779B9)) & M64
    acc = 0
    for _ in range(n):
        x ^= x >> 12
        x = (x ^ (x << 25)) & M64
        x ^= x >> 27
        acc = (acc + x * 0x2545F4914F6CDD1D) & M64
    return (acc ^ (acc >> 32)) & M32


def int_divmod(seed, n):
    x, acc = seed, 0
    for i in range(n):
        x = (x * 1103515245 + 12345) & M32
        q = x // ((i & 0xFF) + 3)
        r = x % ((i & 0x3FF) + 7)
        acc = (acc * 31 + (q ^ r)) & M32
    return acc


def int_rotate(seed, n):
    x = seed
    for i in range(n):
        x = rotl(x, (i % 31) + 1)
        x ^= x >> 3
        x = (x + i * 0x9E3779B9) & M32
    return x


def int_div64(seed, n):
    x, acc = seed, 0
    for _ in range(n):
        x = (x * 6364136223846793005 + 1442695040888963407) & M64
        acc = (acc + x // ((x >> 40) | 1)) & M64
        acc ^= x % 1000003
    return (acc ^ (acc >> 32)) & M32


def float_muladd(seed, n):
    a = float(seed % 1000)
    for i in range(n):
        a = math.fmod(a * 31.0 + float(i % 1000), 1048573.0)
    return int(a)


def float_divsqrt(seed, n):
    acc = 0.0
    for i in range(n):
        k = float(((i * 7 + seed) & M32) % 46340 + 1)
        q = math.sqrt(k * k)
        d = (k * k * 3.0) / k
        acc = math.fmod(acc + q + d, 16777213.0)
    return int(acc)


def float_single(seed, n):
    f = float(seed % 100)
    for i in range(n):
        f = f32(f32(f * 3.0) + float(i % 7))
        while f >= 65521.0:
            f = f32(f - 65521.0)
    return int(f)


def float_horner(seed, n):
    coef = [7, 3, 11, 5, 13, 2, 17, 19]
    acc = float(seed % 1000)
    for i in range(n):
        x = float(i % 13)
        p = 0.0
        for c in coef:
            p = math.fmod(p * x + c, 1000003.0)
        acc = math.fmod(acc * 7.0 + p, 1000003.0)
    return int(acc)


def sse_muladd(seed, n):
    s = float(seed % 97)
    v = [s, s + 1, s + 2, s + 3]
    for i in range(n):
        v = [2.0 * x + float(i % 5) for x in v]
        v = [x - 65521.0 if x >= 65521.0 else x for x in v]
        v = [x - 65521.0 if x >= 65521.0 else x for x in v]
    o = [int(x) for x in v]
    return (o[0] + 7 * o[1] + 49 * o[2] + 343 * o[3]) & M32


def sse_sqrtdiv(seed, n):
    acc = [0.0] * 4
    for i in range(n):
        b = ((i * 13 + seed) & M32) % 4000 + 1
        k = [float(b + j) for j in range(4)]
        acc = [a + 2.0 * kk for a, kk in zip(acc, k)]  # sqrt(k*k) and k*k/k, both exactly k
        acc = [a - 1048573.0 if a >= 1048573.0 else a for a in acc]
    o = [int(x) for x in acc]
    return (o[0] + 7 * o[1] + 49 * o[2] + 343 * o[3]) & M32


def sse2_int32(seed, n):
    v = [(seed + j) & M32 for j in range(4)]
    for i in range(n):
        v = [(x + (x << 3)) & M32 for x in v]
        v = [x ^ (x >> 5) for x in v]
        v = [(x + i) & M32 for x in v]
    return (v[0] + 3 * v[1] + 5 * v[2] + 7 * v[3]) & M32


def sse2_int16(seed, n):
    s = seed & 0x7FFF
    v = [(s + j) & 0xFFFF for j in range(8)]
    for i in range(n):
        v = [(x * 25173) & 0xFFFF for x in v]
        v = [(x + (i & 0x7FFF)) & 0xFFFF for x in v]
        v = [x ^ (x >> 7) for x in v]
    acc = 0
    for x in v:
        acc = (acc * 65599 + x) & M32
    return acc


def sse2_double(seed, n):
    s = float(seed % 1000)
    v = [s, s + 1]
    for i in range(n):
        v = [2.0 * x + float(i % 9) for x in v]
        v = [x - 1048573.0 if x >= 1048573.0 else x for x in v]
        v = [x - 1048573.0 if x >= 1048573.0 else x for x in v]
        v = [math.sqrt(x * x) for x in v]
    return (int(v[0]) + 7 * int(v[1])) & M32


def fold_all(acc, words):
    for w in words:
        acc = (acc * 33 + w) & M32
    return acc


def mem_walking_ones(seed, n):
    acc = 0
    for p in range(n):
        bit = (p + seed) % 32
        acc = fold_all(acc, ((1 << ((i + bit) % 32)) for i in range(BLOCK)))
    return acc


def mem_walking_zeros(seed, n):
    acc = 0
    for p in range(n):
        bit = (p + seed) % 32
        acc = fold_all(acc, ((~(1 << ((i + bit) % 32))) & M32 for i in range(BLOCK)))
    return acc


def mem_address(seed, n):
    acc = 0
    for p in range(n):
        acc = fold_all(acc, (4 * i for i in range(BLOCK)))
    return acc


def mem_random(seed, n):
    acc = 0
    for p in range(n):
        x = (seed + p) & M32
        words = []
        for i in range(BLOCK):
            x = (x * 1664525 + 1013904223) & M32
            words.append(x)
        acc = fold_all(acc, words)
    return acc


def mem_checker(seed, n):
    acc = 0
    for p in range(n):
        acc = fold_all(acc, (0xAAAAAAAA if (i + p + seed) & 1 else 0x55555555 for i in range(BLOCK)))
    return acc


TABLE = [
    ('IntLcg', int_lcg, 12345, 1000000),
    ('FloatMulAdd', float_muladd, 777, 200000),
    ('MemWalkingOnes', mem_walking_ones, 0, 2),
    ('IntMul64', int_mul64, 2024, 1000000),
    ('SseMulAdd', sse_muladd, 41, 1000000),
    ('MemRandomFill', mem_random, 99, 2),
    ('IntDivMod', int_divmod, 31337, 500000),
    ('Sse2Int32', sse2_int32, 7, 1000000),
    ('FloatDivSqrt', float_divsqrt, 5, 200000),
    ('MemWalkingZeros', mem_walking_zeros, 3, 2),
    ('IntRotate', int_rotate, 4242, 1000000),
    ('Sse2Double', sse2_double, 123, 500000),
    ('MemAddressInAddress', mem_address, 0, 2),
    ('FloatSingle', float_single, 17, 1000000),
    ('SseSqrtDiv', sse_sqrtdiv, 11, 500000),
    ('IntDiv64', int_div64, 8675309, 300000),
    ('FloatHorner', float_horner, 29, 50000),
    ('Sse2Int16', sse2_int16, 1001, 1000000),
    ('MemCheckerboard', mem_checker, 1, 2),
]

if __name__ == '__main__':
    for name, fn, seed, count in TABLE:
        print('%-20s seed %-8d count %-8d 0x%08Xu' % (name, seed, count, fn(seed, count)), flush=True)
