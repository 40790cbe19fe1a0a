# Runs ostrel-compile as a user would, in a copy of the sample controller
# folder: -DTOOL=<ostrel-compile> -DSAMPLE=<controller folder> -DWORK=<scratch>
#   -DPROGRAM=<text written as 1k4.ncp, or empty for the sample's own>
#   -DARGS=<switches> -DEXIT=<expected exit code> -DOUTPUT=<regex of stdout>
#   -DFILES=<files that must exist afterwards>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(f 1k4.ncp 1k4.pro 1k4.fhr)
  file(COPY ${SAMPLE}/${f} DESTINATION ${WORK})
endforeach()
if(PROGRAM)
  string(REPLACE "|" "\r\n" text "${PROGRAM}")
  file(WRITE ${WORK}/1k4.ncp "${text}\r\n")
endif()
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${TOOL} --lang e ${args} 1k4.ncp WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL EXIT)
  message(FATAL_ERROR "exit ${code}, expected ${EXIT}\n${out}\n${err}")
endif()
if(NOT out MATCHES "${OUTPUT}")
  message(FATAL_ERROR "output does not match ${OUTPUT}:\n${out}")
endif()
foreach(f IN LISTS FILES)
  if(NOT EXISTS ${WORK}/${f})
    message(FATAL_ERROR "${f} missing after the compile")
  endif()
endforeach()
