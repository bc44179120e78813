// The one source of ks_test_pch, the target that builds the test objects'
// precompiled header (tests/CMakeLists.txt).
