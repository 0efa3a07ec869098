# The build's options, each shown by configuring the sources afresh (nothing is compiled):
# a plain configure builds the programs only and asks for neither GoogleTest nor Google
# Benchmark (find_package of either is disabled, which fails any configure that asks for it;
# the same configure with tests or benchmarks on must fail, or the check proves nothing); no
# compiler launcher or linker is chosen that the builder did not pass, and one passed is used;
# the test programs' own compile options reach the test targets only; the AVX2 kernel is built
# only for x86-64, and not at all with TOLVAN_X86_64_KERNELS off.
set -euo pipefail
source "$TOLVAN_TESTS/integration/install_helpers.sh"

without_test_libraries=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)

# configure NAME OPTION...: a new build folder $work/NAME, its output in $work/NAME.log.
configure() {
  local name=$1
  shift
  cmake -S "$root" -B "$work/$name" -G Ninja "$@" >"$work/$name.log" 2>&1
}
cache_value() { sed -n "s/^$2:[A-Z]*=//p" "$work/$1/CMakeCache.txt"; }
# What the C++ compile rule runs before its arguments: the launcher, if any, and the compiler.
compiler_invocation() {
  grep -m 1 -o 'command = [^$]*c++ \$DEFINES' "$work/$1/CMakeFiles/rules.ninja" | sed 's/^command = //; s/ \$DEFINES$//'
}
# The compile command of the first source file whose path ends in the suffix (without the
# launcher, which compile_commands.json leaves out).
compile_command() {
  python3 -c 'import json, sys
for entry in json.load(open(sys.argv[1])):
    if entry["file"].endswith(sys.argv[2]):
        print(entry["command"]); break' "$work/$1/compile_commands.json" "$2"
}

# --- Plain: the programs only.
configure plain "${without_test_libraries[@]}" || fail_test "a plain configure failed: $(tail -n 20 "$work/plain.log")"
for option in BUILD_TESTING TOLVAN_BUILD_BENCHMARKS TOLVAN_BUILD_FUZZERS TOLVAN_SANITIZE; do
  [ "$(cache_value plain "$option")" = OFF ] || fail_test "$option is not off by default"
done
for target in Tolvan importer; do
  grep -q "^build stage/$target:" "$work/plain/build.ninja" || fail_test "the plain build does not build $target"
done
! grep -q 'smooth_resize_test\|_bench\b\|_fuzzer' "$work/plain/build.ninja" || fail_test "the plain build builds tests, benchmarks or fuzzers"
[ -z "$(cache_value plain CMAKE_CXX_COMPILER_LAUNCHER)" ] || fail_test "a compiler launcher was chosen without being asked for"
[ "$(compiler_invocation plain)" = "$(cache_value plain CMAKE_CXX_COMPILER)" ] \
  || fail_test "the compiler runs through something nobody asked for: $(compiler_invocation plain)"
! grep -q -- '-fuse-ld=' "$work/plain/build.ninja" || fail_test "a linker was chosen without being asked for"

# --- The controls: asking for tests or benchmarks does ask for their libraries.
! configure with-tests "${without_test_libraries[@]}" -DBUILD_TESTING=ON || fail_test "tests on did not ask for GoogleTest"
grep -q 'GTest' "$work/with-tests.log" || fail_test "tests on failed, but not for GoogleTest: $(tail -n 20 "$work/with-tests.log")"
! configure with-benchmarks "${without_test_libraries[@]}" -DTOLVAN_BUILD_BENCHMARKS=ON \
  || fail_test "benchmarks on did not ask for Google Benchmark"
grep -q 'benchmark' "$work/with-benchmarks.log" || fail_test "benchmarks on failed, but not for Google Benchmark: $(tail -n 20 "$work/with-benchmarks.log")"

# --- What the builder passes is used; the tests' own options stay on the test targets.
configure chosen -DBUILD_TESTING=ON "-DCMAKE_CXX_COMPILER_LAUNCHER=$(command -v env)" -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
  || fail_test "a configure with tests, a launcher and a linker failed: $(tail -n 20 "$work/chosen.log")"
program_line=$(compile_command chosen src/wallpaper/smooth_resize.cpp)
test_line=$(compile_command chosen tests/unit/smooth_resize_test.cpp)
[ -n "$program_line" ] && [ -n "$test_line" ] || fail_test "compile_commands.json lacks the resize or its test"
[ "$(compiler_invocation chosen)" = "$(command -v env) $(cache_value chosen CMAKE_CXX_COMPILER)" ] \
  || fail_test "the passed compiler launcher is not used: $(compiler_invocation chosen)"
grep -q -- '-fuse-ld=lld' "$work/chosen/build.ninja" || fail_test "the passed linker flag is not used"
[[ " $test_line " == *" -O1 -g1 "* ]] || fail_test "the test program lacks its own options: $test_line"
[[ " $program_line " != *" -O1 "* && " $program_line " != *" -g1 "* ]] \
  || fail_test "the test programs' options reach the program's sources: $program_line"

# --- The AVX2 kernel: x86-64 only, and switched off on request.
avx2_source=src/wallpaper/smooth_resize_avx2.cpp
kernels_flag() { compile_command "$1" src/wallpaper/smooth_resize.cpp | grep -o 'TOLVAN_AVX2_KERNELS=[01]'; }
if [ "$(uname -m)" = x86_64 ]; then
  [ "$(cache_value plain TOLVAN_X86_64_KERNELS)" = ON ] || fail_test "the x86-64 kernels are off on x86-64"
  [ -n "$(compile_command plain "$avx2_source")" ] || fail_test "the AVX2 kernel is not built on x86-64"
  [ "$(kernels_flag plain)" = TOLVAN_AVX2_KERNELS=1 ] || fail_test "the resize does not know of its AVX2 kernel"
fi
configure portable "${without_test_libraries[@]}" -DTOLVAN_X86_64_KERNELS=OFF \
  || fail_test "a configure without the x86-64 kernels failed: $(tail -n 20 "$work/portable.log")"
[ -z "$(compile_command portable "$avx2_source")" ] || fail_test "the AVX2 kernel is built though switched off"
[ "$(kernels_flag portable)" = TOLVAN_AVX2_KERNELS=0 ] || fail_test "the resize still expects its AVX2 kernel"
! grep -q -- '-mavx2' "$work/portable/build.ninja" || fail_test "something is compiled with -mavx2 though switched off"
# Another architecture (named as a cross build names it) gets the portable kernel by default
# and refuses the x86-64 one.
other_architecture=(-DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64)
configure aarch64 "${without_test_libraries[@]}" "${other_architecture[@]}" \
  || fail_test "a configure for aarch64 failed: $(tail -n 20 "$work/aarch64.log")"
[ "$(cache_value aarch64 TOLVAN_X86_64_KERNELS)" = OFF ] || fail_test "the x86-64 kernels are on for aarch64"
[ -z "$(compile_command aarch64 "$avx2_source")" ] || fail_test "the AVX2 kernel is built for aarch64"
! configure aarch64-avx2 "${without_test_libraries[@]}" "${other_architecture[@]}" -DTOLVAN_X86_64_KERNELS=ON \
  || fail_test "the x86-64 kernels were accepted for aarch64"
echo "ok"
