# One static library per module from the .cpp files of its folder and below (or of the folders given
# as DIRS, relative to the project, or the SOURCES given). DEPS are the modules and libraries its
# headers and code use, PRIVATE_DEPS what only its code uses. No two modules may need each other: the
# layer check below links every module's objects with its declared dependencies alone.
#   eng_module(NAME eng_text DEPS eng_base eng_scene PRIVATE_DEPS PkgConfig::FREETYPE2)
function(eng_module)
  cmake_parse_arguments(M "" "NAME" "SOURCES;DIRS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(globs)
  if(M_DIRS)
    foreach(dir IN LISTS M_DIRS)
      list(APPEND globs "${PROJECT_SOURCE_DIR}/${dir}/*.cpp" "${PROJECT_SOURCE_DIR}/${dir}/*.c")
    endforeach()
  else()
    set(globs "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  endif()
  if(M_SOURCES)
    set(srcs ${M_SOURCES})
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${globs})
  endif()
  add_library(${M_NAME} STATIC ${srcs})
  target_include_directories(${M_NAME} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} PRIVATE eng_warnings ${M_PRIVATE_DEPS})
  # The browser build links with emscripten, whose hosts bring JavaScript of their own: checked natively.
  if(NOT EMSCRIPTEN)
    eng_check_layer(${M_NAME} ${M_DEPS} ${M_PRIVATE_DEPS})
  endif()
endfunction()

# The layer check, run by every build: a module's objects linked into a program of their own with
# nothing but the module's declared dependencies (and theirs). A module that calls into a library it
# does not declare, or two modules that need each other, fail the build here, naming the symbol.
function(eng_check_layer module)
  set(check layer_check_${module})
  add_executable(${check} "${PROJECT_SOURCE_DIR}/cmake/layer_check_main.c" $<TARGET_OBJECTS:${module}>)
  target_link_libraries(${check} PRIVATE ${ARGN})
  # Only the symbols matter: no debug sections written.
  target_link_options(${check} PRIVATE -Wl,--strip-debug)
  set_target_properties(${check} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/layer_check")
endfunction()

# Every subfolder of the current one with a CMakeLists.txt (tests/, bench/).
function(eng_add_all_subdirectories)
  file(GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()

# A GoogleTest executable registered with CTest; FILTER registers only the tests a --gtest_filter
# pattern picks.
#   eng_test(NAME scene_test SOURCES a.cpp b.cpp LIBS engine [FILTER "Suite.*"])
function(eng_test)
  cmake_parse_arguments(T "" "NAME;FILTER" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main eng_warnings)
  target_compile_definitions(${T_NAME} PRIVATE ENG_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources"
                                               ENG_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  eng_keep_gl_loaded(${T_NAME})
  set(filter)
  if(T_FILTER)
    set(filter TEST_FILTER "${T_FILTER}")
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 ${filter} PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
endfunction()

# Sanitizer builds: executables that open a GL context keep the GL driver loaded and name the
# system libraries whose leaks are passed over (keep_gl_loaded.c).
function(eng_keep_gl_loaded target)
  if(ENG_SANITIZE)
    target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/sanitizer/keep_gl_loaded.c")
    target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
  endif()
endfunction()

# The browser build: header-only Debian packages (stb, nlohmann's JSON) are taken from /usr/include one
# folder at a time, never the whole of it (its C library headers are the machine's, not wasm's).
#   eng_host_headers(eng_render stb)
function(eng_host_headers target)
  set(dir "${CMAKE_BINARY_DIR}/host-headers")
  foreach(name IN LISTS ARGN)
    if(NOT EXISTS "/usr/include/${name}")
      message(FATAL_ERROR "/usr/include/${name} is missing: install its Debian package (.ci/install-deps)")
    endif()
    file(MAKE_DIRECTORY "${dir}")
    file(CREATE_LINK "/usr/include/${name}" "${dir}/${name}" SYMBOLIC)
  endforeach()
  target_include_directories(${target} SYSTEM PRIVATE "${dir}")
endfunction()
