# The game as a browser page, in <build>/page: index.html (the page), index.js and index.wasm (the game)
# and index.data (the resources and the one font the page carries, fetched with a progress bar).
add_executable(korvalin main_web.cpp)
target_link_libraries(korvalin PRIVATE eng_web engine eng_warnings)
target_link_libraries(korvalin PRIVATE game)
set(page_dir "${CMAKE_BINARY_DIR}/page")
set_target_properties(korvalin PROPERTIES OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${page_dir}")
# Labels asking for a system family get the last-resort font a desktop without fontconfig would use.
set(page_font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(page_shell "${PROJECT_SOURCE_DIR}/platform/web/index.html")
target_link_options(korvalin PRIVATE
  "SHELL:--shell-file ${page_shell}"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/resources@/resources"
  "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/resources/ASSETS.txt"
  "SHELL:--preload-file ${page_font}@${page_font}"
  # Debian's emcc 3.1.6 breaks in its HTML minifier; the page is small as it is.
  "SHELL:-s MINIFY_HTML=0"
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=64MB"
  "SHELL:-s MIN_WEBGL_VERSION=1"
  "SHELL:-s MAX_WEBGL_VERSION=1"
  "SHELL:-s EXPORTED_FUNCTIONS=_main,_korvalinDump,_korvalinFrames,_korvalinStep,_korvalinScreenshot,_korvalinScreen"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS")
set_property(TARGET korvalin APPEND PROPERTY LINK_DEPENDS "${page_shell}")
