cmake_policy(SET CMP0057 NEW)
# Packs the five catalogues from the files the generators wrote into the data directory.
# Run as: cmake -DDATA_DIR=... -DCATPACK=... -P PackCatalogs.cmake
# Each catalogue takes the files that match its patterns (paths relative to DATA_DIR); an entry is
# named after its file. Entry types: 2 GIF, 6 FLC, 0 anything else.
set(catalogue1 "fonts/*.fgf" "vq_*.gif" "ch_*.gif" "zoom*.gif" "brpc.gif" "choose.tab")
set(catalogue2 "map&pal.gif" "minimap.gif" "maped.gif" "c_invld.gif" "tokens2.gif" "tokens.gif" "cardtiny.gif"
  "plainbck.gif" "loadboat.gif" "egypt5.gif" "astblan2.gif" "census.gif" "choose.gif" "partha.gif" "chariot.gif"
  "tradoffr.gif" "traddraw.gif" "traddrw8.gif" "tradcntr.gif" "tradacpt.gif" "traddetl.gif" "tradresp.gif"
  "tradwrap.gif" "tradexss.gif" "buy_velt.gif" "goodheld.gif" "veltheld.gif" "message.gif" "cpgrid.gif"
  "victory.gif" "toolwrap.gif")
set(catalogue3 "bpm/*.bpm" "help/*.hlp")
set(catalogue4 "anims/*.flc")
set(catalogue5 "sounds/*.wav" "music/*.xmi")

foreach(n 1 2 3 4 5)
  set(manifest "${DATA_DIR}/qvrn.ct${n}.manifest")
  set(lines "# qvrn.ct${n}, written by the build\n")
  set(seen)
  foreach(pattern ${catalogue${n}})
    file(GLOB matches RELATIVE "${DATA_DIR}" "${DATA_DIR}/${pattern}")
    list(SORT matches)
    foreach(rel ${matches})
      get_filename_component(name "${rel}" NAME)
      string(TOLOWER "${name}" lower)
      if(lower IN_LIST seen)
        continue()
      endif()
      list(APPEND seen "${lower}")
      set(type 0)
      if(lower MATCHES "\\.gif$")
        set(type 2)
      elseif(lower MATCHES "\\.fl[ci]$")
        set(type 6)
      endif()
      string(APPEND lines "${name} ${type} ${rel}\n")
    endforeach()
  endforeach()
  file(WRITE "${manifest}" "${lines}")
  execute_process(COMMAND "${CATPACK}" pack "${DATA_DIR}/qvrn.ct${n}" "${manifest}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "packing qvrn.ct${n} failed")
  endif()
endforeach()
