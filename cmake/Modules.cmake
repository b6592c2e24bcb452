# Adds each listed folder that already has a CMakeLists.txt, so modules can land one at a time.
function(eng_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS "${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# One static library per module from the .cpp files of its folder.
#   eng_module(NAME eng_base DIR engine/base DEPS ...)
function(eng_module)
  cmake_parse_arguments(M "" "NAME" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  if(srcs)
    add_library(${M_NAME} STATIC ${srcs})
    target_include_directories(${M_NAME} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} PRIVATE eng_warnings ${M_PRIVATE_DEPS})
    # Modules that call each other (scene, actions and core; the screens) form cycles: the linker
    # walks such a group several times.
    set_property(TARGET ${M_NAME} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
  else()
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${M_NAME} INTERFACE ${M_DEPS})
  endif()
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

# A GoogleTest executable registered with CTest.
#   eng_test(NAME scene_test SOURCES a.cpp b.cpp LIBS engine)
function(eng_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main eng_warnings)
  target_compile_definitions(${T_NAME} PRIVATE ENG_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources"
                                               ENG_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  eng_keep_gl_loaded(${T_NAME})
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
endfunction()

# Sanitizer builds: executables that open a GL context keep the GL driver loaded and name the
# system libraries whose leaks are passed over (keep_gl_loaded.c).
function(eng_keep_gl_loaded target)
  if(ENG_SANITIZE)
    target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/sanitizer/keep_gl_loaded.c")
    target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
  endif()
endfunction()

# The whole game linked into an executable: the game itself, the tests that play it, its benchmarks.
set(ENG_GAME_MODULES game_app game_bridge game_ui game_screens game_treatment_room game_second_room game_cast
                     game_studio)
function(eng_link_game target)
  target_link_libraries(${target} PRIVATE ${ENG_GAME_MODULES})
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
