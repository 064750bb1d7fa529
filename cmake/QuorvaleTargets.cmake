include(GoogleTest)
include(QuorvaleLinkGraph)

# Helpers that give every subsystem folder its own library and its own test program, so that a broken
# file in one subsystem does not stop the others from building, and dependencies stay one-way.

set(QV_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(QV_WERROR)
  # GCC 12 reports -Wrestrict falsely on std::string concatenation at -O3 (GCC bug 105651): kept as a warning.
  list(APPEND QV_WARNINGS -Werror -Wno-error=restrict)
endif()

function(qv_apply_options target)
  target_compile_options(${target} PRIVATE ${QV_WARNINGS})
  if(QV_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer
                                            -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# qv_engine_library(<folder> DEPS ...) -> target qv_engine_<folder>
function(qv_engine_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  string(REPLACE "/" "_" id "${folder}")
  qv_subsystem_library(qv_engine_${id} "${CMAKE_SOURCE_DIR}/src/engine/${folder}" "${ARG_DEPS}")
  qv_subsystem_tests(qv_engine_${id} "${CMAKE_SOURCE_DIR}/tests/engine/${folder}" engine_${id})
endfunction()

# qv_game_library(<folder> DEPS ...) -> target qv_game_<folder with / as _>
function(qv_game_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  string(REPLACE "/" "_" id "${folder}")
  qv_subsystem_library(qv_game_${id} "${CMAKE_SOURCE_DIR}/src/game/${folder}" "${ARG_DEPS}")
  qv_subsystem_tests(qv_game_${id} "${CMAKE_SOURCE_DIR}/tests/game/${folder}" game_${id})
endfunction()

# A library exports only its own folder's headers: its include root is a folder in the build tree that holds
# one link, at the folder's path under src/ (<build>/include/qv_game_match/game/match -> src/game/match).
# "game/match/GameModel.h" is then found only by the libraries that link qv_game_match, so a header of a
# library that is not linked does not compile instead of linking by luck.
function(qv_subsystem_library target dir deps)
  file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}/src" "${dir}")
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  get_filename_component(parent "${root}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(CREATE_LINK "${dir}" "${root}/${folder}" SYMBOLIC)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${deps})
    target_include_directories(${target} PUBLIC "${root}")
    qv_apply_options(${target})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${deps})
    target_include_directories(${target} INTERFACE "${root}")
  endif()
  qv_add_to_link_graph(${target})
endfunction()

# One test program per subsystem from tests/<area>/<folder>/*.cpp, if that folder has any.
function(qv_subsystem_tests lib dir name)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${lib} qv_test_support GTest::gtest GTest::gmock)
  qv_apply_options(test_${name})
  # Each property takes a single value here: the discovery script writes list elements as separate
  # arguments. So the assets folder goes in ENVIRONMENT and one more variable in ENVIRONMENT_MODIFICATION.
  set(change "SDL_AUDIODRIVER=set:dummy")
  # Programs that open a GL window: Mesa leaves allocations of driver modules it has already unloaded,
  # which LeakSanitizer can neither attribute nor suppress, so their leak check is off (ASan stays on;
  # ./test exports SDL_AUDIODRIVER for them).
  set(opens_window FALSE)
  foreach(src ${sources})
    file(READ "${src}" text)
    if(text MATCHES "SdlDisplay::Open|OpenHiddenDisplay|headless = false")
      set(opens_window TRUE)
    endif()
  endforeach()
  if(opens_window AND QV_SANITIZE)
    set(change "ASAN_OPTIONS=set:detect_leaks=0:abort_on_error=0")
  endif()
  gtest_discover_tests(test_${name} WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QV_ASSETS=${CMAKE_SOURCE_DIR}/assets"
                                  ENVIRONMENT_MODIFICATION "${change}")
endfunction()
