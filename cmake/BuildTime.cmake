# The build's date and time for the About box, in UTC: when the tree is
# configured, or SOURCE_DATE_EPOCH when it is set, so that the same sources
# build the same program (string(TIMESTAMP) honours that variable).
function(pellora_build_time out)
  string(TIMESTAMP time "%Y-%m-%d %H:%M:%S" UTC)
  set(${out} "${time}" PARENT_SCOPE)
endfunction()
