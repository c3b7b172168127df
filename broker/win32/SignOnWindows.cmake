# The sign-on windows on Windows. Their pictures come from a resource script that every
# program linking the windows compiles in (a resource inside a static library is never pulled in).
enable_language(RC)
target_sources(qm_broker_win32 PRIVATE win32/SignOnForm.cpp win32/SignOnPropertiesForm.cpp
                                       win32/SignOnMessageForm.cpp win32/DivisionForm.cpp
                                       win32/VCEditForm.cpp win32/Win32SignOnViews.cpp)
target_link_libraries(qm_broker_win32 PUBLIC qm_broker_signon_settings)
target_sources(qm_broker_win32 INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/win32/SignOn.rc)

qm_test(broker_signon_win32_tests LEVEL adapter RUN_SERIAL
        SOURCES win32/tests/SignOnWindowsTest.cpp
        LIBS qm_broker_win32 qm_broker_testing qm_platform_win32 qm_ui_testing)

# End to end: kestro-call.exe against the native kestro-sim of the tree beside this one, with
# xdotool typing into the windows. Skipped when that tree or the display is missing.
if(QM_TESTS)
  math(EXPR QM_SIGNON_BITS "${CMAKE_SIZEOF_VOID_P} * 8")
  add_test(NAME broker_signon_e2e
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/e2e/signon_e2e.sh
                   $<TARGET_FILE:kestro-call> ${CMAKE_BINARY_DIR}/../native/bin/kestro-sim
                   ${CMAKE_BINARY_DIR}/screenshots ${QM_SIGNON_BITS})
  set_tests_properties(broker_signon_e2e PROPERTIES LABELS e2e RUN_SERIAL TRUE TIMEOUT 600
                                                    SKIP_RETURN_CODE 77)
endif()
