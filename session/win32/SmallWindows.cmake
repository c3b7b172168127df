# The splash, progress and about windows on Windows, and the reading of the version resource.
qm_library(qm_session_windows
           SOURCES win32/WindowPlace.cpp win32/Picture.cpp win32/StatusForm.cpp
                   win32/SplashForm.cpp win32/AboutForm.cpp win32/VersionResource.cpp
           LIBS qm_session_files qm_ui qm_platform_win32 comctl32 version)
# Each form names its own layout (kClientWidth, kStyle, ...): they are compiled one by one.
set_source_files_properties(win32/StatusForm.cpp win32/SplashForm.cpp win32/AboutForm.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

# The windows under Wine. The test program carries a version of its own, and its checksum is
# worked out after linking by a second, independent implementation (Python's zlib).
qm_test(session_windows_tests LEVEL adapter RUN_SERIAL SOURCES win32/tests/SmallWindowsTest.cpp
        LIBS qm_session_windows qm_ui_testing)
if(TARGET session_windows_tests)
  qm_version_resource(session_windows_tests DESCRIPTION "Small windows test" FILE_VERSION 1.0.3.9)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_FOUND)
    add_custom_command(TARGET session_windows_tests POST_BUILD
                       COMMAND ${Python3_EXECUTABLE} -c
                               "import sys, zlib; print(zlib.crc32(open(sys.argv[1], 'rb').read()))"
                               $<TARGET_FILE:session_windows_tests>
                               > $<TARGET_FILE:session_windows_tests>.crc32
                       VERBATIM)
  endif()
endif()
