# Address and undefined-behaviour sanitizers for the whole build.
if(TOLVAN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # -O1 with line tables only: the sanitizers' own advice, stack traces keep their lines, and the
  # whole build compiles in about half the time of -O2 -g.
  add_compile_options(-O1 -g1)
endif()

# libFuzzer: everything instrumented for coverage; only the fuzz targets get libFuzzer's main.
if(TOLVAN_BUILD_FUZZERS)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
    -O1 -g1)
  add_link_options(-fsanitize=address,undefined)
endif()
