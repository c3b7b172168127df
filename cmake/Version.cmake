# Who makes the programs and which version they are: one place for every version resource.
# The version is the project's (top CMakeLists.txt); the names are set here.
set(QM_COMPANY_NAME "Kestro Clinic IT Department")
set(QM_PRODUCT_NAME "PEL-TO Kestro Interface")
set(QM_COPYRIGHT "Copyright (C) Kestro Clinic")
set(QM_VERSION_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/version.rc.in)
set(QM_MANIFEST_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/app.manifest.in)

if(WIN32)
  enable_language(RC)
endif()

# The product version in four fields (1.0.0.0): every version resource and the installer
# package carry this one.
set(QM_PRODUCT_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
foreach(part PATCH TWEAK)
  if("${PROJECT_VERSION_${part}}" STREQUAL "")
    string(APPEND QM_PRODUCT_VERSION ".0")
  else()
    string(APPEND QM_PRODUCT_VERSION ".${PROJECT_VERSION_${part}}")
  endif()
endforeach()

# The files a workstation gets; the package installs these three and nothing else. Each is
# stripped after linking, its debug information kept in bin/.debug/ for crash analysis.
set(QM_SHIPPED_FILES QM_PELTO.exe QM_PELTO_SD.exe QM_PELTO_KH.dll)

# qm_version_resource(target DESCRIPTION text [MANIFEST] [FILE_VERSION a.b.c.d])
#   Compiles a version resource into a Windows program or library: company, product and
#   product version from the project, the file version from the project unless given. With
#   MANIFEST a program also gets its manifest (common controls 6, system DPI awareness, run
#   as the invoker). Does nothing outside Windows trees.
function(qm_version_resource target)
  cmake_parse_arguments(ARG "MANIFEST" "DESCRIPTION;FILE_VERSION" "" ${ARGN})
  if(NOT WIN32)
    return()
  endif()
  set(product_version ${QM_PRODUCT_VERSION})
  set(file_version ${product_version})
  if(ARG_FILE_VERSION)
    set(file_version ${ARG_FILE_VERSION})
  endif()
  string(REPLACE "." "," QM_FILE_VERSION_COMMAS ${file_version})
  string(REPLACE "." "," QM_PRODUCT_VERSION_COMMAS ${product_version})
  set(QM_FILE_VERSION ${file_version})
  set(QM_PRODUCT_VERSION ${product_version})
  set(QM_DESCRIPTION "${ARG_DESCRIPTION}")
  get_target_property(type ${target} TYPE)
  get_target_property(output ${target} OUTPUT_NAME)
  if(NOT output)
    set(output ${target})
  endif()
  if(type STREQUAL "SHARED_LIBRARY")
    set(QM_FILE_TYPE "VFT_DLL")
    set(QM_ORIGINAL_FILENAME "${output}.dll")
  else()
    set(QM_FILE_TYPE "VFT_APP")
    set(QM_ORIGINAL_FILENAME "${output}.exe")
  endif()
  set(QM_INTERNAL_NAME ${output})
  set(QM_MANIFEST_LINE "")
  if(ARG_MANIFEST)
    set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
    configure_file(${QM_MANIFEST_TEMPLATE} ${manifest} @ONLY)
    # Resource 1 of type 24: the manifest the loader reads when it starts the program.
    set(QM_MANIFEST_LINE "1 24 \"${manifest}\"")
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${QM_VERSION_TEMPLATE} ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  if(QM_ORIGINAL_FILENAME IN_LIST QM_SHIPPED_FILES)
    qm_split_debug_info(${target})
  endif()
endfunction()

# qm_split_debug_info(target): after each link, moves the debug information of the target's
# file into bin/.debug/<file>.debug and leaves the file stripped, with a debug link naming
# that file (a debugger looks for it in .debug/ beside the program). The crash address of a
# workstation's program maps to a function and line with the .debug file of the same build.
function(qm_split_debug_info target)
  if(NOT CMAKE_OBJCOPY)
    return()
  endif()
  set(debug_dir $<TARGET_FILE_DIR:${target}>/.debug)
  set(debug_file ${debug_dir}/$<TARGET_FILE_NAME:${target}>.debug)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${debug_dir}
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${debug_file}
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${debug_file}
            $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
