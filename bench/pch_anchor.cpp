// The one source of ks_bench_pch, the target that builds the benchmark
// objects' precompiled header (bench/CMakeLists.txt).
