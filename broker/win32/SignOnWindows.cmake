# The sign-on windows on Windows. Their pictures come from a resource script that every
# program linking the windows compiles in (a resource inside a static library is never pulled in).
enable_language(RC)
target_sources(qm_broker_win32 PRIVATE win32/SignOnForms.cpp win32/Win32SignOnViews.cpp)
target_link_libraries(qm_broker_win32 PUBLIC qm_broker_signon_settings)
target_sources(qm_broker_win32 INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/win32/SignOn.rc)

qm_test(broker_signon_win32_tests LEVEL adapter SERIAL
        SOURCES win32/tests/SignOnWindowsTest.cpp
        LIBS qm_broker_win32 qm_broker_testing qm_platform_win32 qm_ui_testing)
