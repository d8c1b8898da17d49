# The Windows side of the build, included by the main CMakeLists.txt when WIN32 is set.
# kavplugin.exe: the core library, the Windows API backend and the icon resources, linked
# statically so that it runs without any DLL beyond the system's own.
enable_language(RC)

file(GLOB KAV_WIN32_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/ui/win32/*.cpp)
add_library(kavwin32 STATIC ${KAV_WIN32_SOURCES})
target_include_directories(kavwin32 PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(kavwin32 PUBLIC kavcore ole32 oleaut32 uuid shell32 gdi32)
# The Windows API in its ANSI form: texts are bytes of the system's code page.
target_compile_definitions(kavwin32 PUBLIC KAV_HAVE_WIN32=1 WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

# The resources: the manifest (id 1) and the icons; the object is rebuilt when any of them changes.
set(KAV_RESOURCE_DIR ${CMAKE_SOURCE_DIR}/src/ui/win32/resources)
set_source_files_properties(${KAV_RESOURCE_DIR}/kavplugin.rc PROPERTIES OBJECT_DEPENDS
  "${KAV_RESOURCE_DIR}/kavplugin.manifest;${KAV_RESOURCE_DIR}/icon103.ico;${KAV_RESOURCE_DIR}/icon111.ico")

set(KAV_STATIC_LINK -static -static-libgcc -static-libstdc++)

# The GUI subsystem: started by the game, the plugin opens no console window. Standard output
# still reaches a pipe or file that the caller hands over (the script backend's events).
add_executable(kavplugin WIN32 src/startup/main.cpp src/ui/win32/resources/kavplugin.rc)
target_link_libraries(kavplugin PRIVATE kavwin32)
# kavwin32 is a static library: keep the exported ATLMAKEDISPATCH even though nothing in the
# executable calls it.
target_link_options(kavplugin PRIVATE ${KAV_STATIC_LINK} -Wl,--undefined=ATLMAKEDISPATCH)

# A console program that checks the backend's windows from inside Windows (run under Wine by
# ./kav test): control classes and styles, notifications, focus memory, fonts, flags.
file(GLOB KAV_WIN32_CHECK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win32/*.cpp)
if(KAV_WIN32_CHECK_SOURCES)
  add_executable(kav_win32_checks ${KAV_WIN32_CHECK_SOURCES} src/ui/win32/resources/kavplugin.rc)
  target_link_libraries(kav_win32_checks PRIVATE kavwin32)
  target_include_directories(kav_win32_checks PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_options(kav_win32_checks PRIVATE ${KAV_STATIC_LINK})
endif()
