# shellcheck shell=bash
# Used by scripts/install: the staged program folder of a build and the version it was built
# as. Sourced after installation.sh.

# Prints the build folder as an absolute path once its stage holds the built programs and the
# starter tables. A stage that the program has been run from has merged its starter tables
# away; the build paints them again.
built_program_folder() {
  local build stage
  build=$(cd "$1" 2>/dev/null && pwd) || fail "the build folder '$1' does not exist. Nothing was installed."
  stage="$build/stage"
  [ -x "$stage/Tolvan" ] && [ -x "$stage/importer" ] \
    || fail "'$build' holds no built program (stage/Tolvan and stage/importer). Nothing was installed."
  if [ ! -f "$stage/firstrun.ini" ] || [ ! -f "$stage/NEWcollecties.ini" ] || [ ! -f "$stage/NEWimages.ini" ]; then
    cmake --build "$build" --target tolvan_assets >/dev/null
  fi
  printf '%s' "$build"
}

# The version the build was configured with: the CMake project version, which the program
# compiles in.
build_version() {
  sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt" 2>/dev/null
}
