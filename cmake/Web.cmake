# The browser build (emscripten). Its libraries come from Debian's sources, built once by
# scripts/web-libs into VELDANE_WEB_LIBS, and are linked by full path: emscripten's own ports
# would download theirs.
# Its warnings are shown, not made errors (the web preset): the desktop builds, which every change
# goes through before it lands, hold warnings as errors, and this compiler warns of more than
# theirs does (an unused constant behind a missing library), which must not stop the page.
set(VELDANE_WEB_LIBS "" CACHE PATH "Folder with the browser libraries (built by scripts/web-libs)")
if(NOT EXISTS ${VELDANE_WEB_LIBS}/lib/libSDL2.a)
  message(FATAL_ERROR "No browser libraries in '${VELDANE_WEB_LIBS}': run scripts/web-libs first (make web does)")
endif()
set(_web ${VELDANE_WEB_LIBS})

function(veldane_web_library name file)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${_web}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES ${_web}/include)
endfunction()
veldane_web_library(SQLite::SQLite3 libsqlite3.a)
veldane_web_library(OpenSSL::Crypto libcrypto.a)
veldane_web_library(veldane_web_sdl2 libSDL2.a)
veldane_web_library(veldane_web_freetype libfreetype.a)
veldane_web_library(veldane_web_sdl2_image libSDL2_image.a)
veldane_web_library(veldane_web_sdl2_mixer libSDL2_mixer.a)
veldane_web_library(veldane_web_sdl2_ttf libSDL2_ttf.a)
# The page runs on one thread (no shared memory without special server headers), so the threads
# target is empty; what would start a thread (the statistics server's sender) has no server here.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_web}/include)

# What the SDL backend links, satellites before SDL itself.
add_library(veldane_web_sdl INTERFACE)
target_include_directories(veldane_web_sdl INTERFACE ${_web}/include/SDL2)
target_link_libraries(veldane_web_sdl INTERFACE veldane_web_sdl2_image veldane_web_sdl2_mixer
  veldane_web_sdl2_ttf veldane_web_freetype veldane_web_sdl2)

# The JSON reader catches parse errors, so exceptions are on: WebAssembly's own, which every
# browser since 2022 runs (the JavaScript-emulated ones wrap each call that may throw in a call
# out of the program, a larger download for nothing). libc++ 13 has coroutines only as
# <experimental/coroutine>, which clang marks as deprecated.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=8388608)

# SDL built outside emscripten's port needs these two library functions for its audio. A "$" in a
# link option would be eaten by the build tool's shell, so they go through a response file.
set(VELDANE_WEB_SDL_RSP ${CMAKE_BINARY_DIR}/web-sdl-link.rsp)
file(WRITE ${VELDANE_WEB_SDL_RSP} "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]\n")

# Programs that run at build time or in tests run under node, on the machine's own files; node 20
# must not offer its fetch to them.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
set(VELDANE_WEB_NODE_LINK -sNODERAWFS=1 -sEXIT_RUNTIME=1)

# The two browser programs, from the app's sources:
# - veldane.js, the whole command line under node (`node veldane.js sim ...`), for tests and tools;
# - index.html with index.js, index.wasm and index.data: the game in a page, its assets preloaded
#   and its profile kept in the browser's storage.
function(veldane_web_programs)
  target_link_options(veldane PRIVATE ${VELDANE_WEB_NODE_LINK} @${VELDANE_WEB_SDL_RSP})

  get_target_property(app_sources veldane SOURCES)
  add_executable(veldane_page ${app_sources} ${CMAKE_SOURCE_DIR}/src/app/PageSession.cpp)
  veldane_target_defaults(veldane_page)
  set_target_properties(veldane_page PROPERTIES OUTPUT_NAME index SUFFIX .html
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  target_include_directories(veldane_page PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(veldane_page PRIVATE veldane_sim veldane_engine_sdl)
  target_compile_definitions(veldane_page PRIVATE VELDANE_HAVE_SDL=1 VELDANE_BROWSER_PAGE=1)
  add_dependencies(veldane_page veldane_assets)
  find_program(VELDANE_OGGENC oggenc REQUIRED)
  set(sounds ${CMAKE_BINARY_DIR}/generated/WebSounds)
  set(sounds_stamp ${CMAKE_BINARY_DIR}/generated/web-sounds.stamp)
  add_custom_command(OUTPUT ${sounds_stamp}
    COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_BINARY_DIR}/generated/Sounds -DOUT=${sounds}
      -DOGGENC=${VELDANE_OGGENC} -P ${CMAKE_SOURCE_DIR}/cmake/WebSounds.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${sounds_stamp}
    DEPENDS ${CMAKE_BINARY_DIR}/tools/soundgen/sounds.stamp ${CMAKE_SOURCE_DIR}/cmake/WebSounds.cmake
    COMMENT "The page's sounds: music as OGG" VERBATIM)
  add_custom_target(veldane_web_sounds DEPENDS ${sounds_stamp})
  add_dependencies(veldane_web_sounds veldane_assets)
  add_dependencies(veldane_page veldane_web_sounds)
  set(fonts /usr/share/fonts/truetype/dejavu)
  # "SHELL:" keeps each option with its value: CMake would merge the repeated --preload-file.
  target_link_options(veldane_page PRIVATE @${VELDANE_WEB_SDL_RSP}
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html" "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/page.js"
    -sMINIFY_HTML=0 -lidbfs.js -sFORCE_FILESYSTEM=1 -sINITIAL_MEMORY=134217728
    -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency,UTF8ToString,stringToUTF8,lengthBytesUTF8]
    -sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_veldane_page_state,_veldane_page_find]
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${sounds}@/generated/Sounds"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
  set_property(TARGET veldane_page APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/web/page.js ${sounds_stamp})
endfunction()
