# The parts of the data set that bring the others together: the three fonts, built from free
# fonts in Debian's packages, and the five catalogues packed from what the generators wrote.
set(QUORVANE_FONT_DIR ${QUORVANE_DATA_DIR}/fonts)
set(QUORVANE_FONT_FILES)
function(quorvane_font name source size glyphs)
  set(out ${QUORVANE_FONT_DIR}/${name})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVANE_FONT_DIR}
    COMMAND qv_fontbuild build --source ${source} --size ${size} --glyphs ${glyphs} ${ARGN} --out ${out}
    DEPENDS qv_fontbuild ${source} ${glyphs} VERBATIM)
  set(QUORVANE_FONT_FILES ${QUORVANE_FONT_FILES} ${out} PARENT_SCOPE)
endfunction()
# The glyphs drawn by hand (data/fonts/*.glyphs) replace rendered ones: the figures of the two
# small fonts and the title ornament of the large one.
set(QUORVANE_GLYPH_DIR ${CMAKE_SOURCE_DIR}/data/fonts)
quorvane_font(block05.fgf /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf 8 ${QUORVANE_GLYPH_DIR}/small.glyphs)
quorvane_font(cognac10.fgf /usr/share/fonts/truetype/dejavu/DejaVuSerifCondensed.ttf 10
  ${QUORVANE_GLYPH_DIR}/normal.glyphs --cell 10 --ascent 8)
quorvane_font(cognac19.fgf /usr/share/fonts/opentype/linux-libertine/LinLibertine_RB.otf 20
  ${QUORVANE_GLYPH_DIR}/large.glyphs --cell 19 --ascent 14)
add_custom_target(quorvane_fonts ALL DEPENDS ${QUORVANE_FONT_FILES})
# The help texts are measured with the real normal font.
if(TARGET quorvane_help)
  add_dependencies(quorvane_help quorvane_fonts)
endif()

# The catalogues, packed after every generator has run.
add_custom_target(quorvane_catalogs ALL
  COMMAND ${CMAKE_COMMAND} -DDATA_DIR=${QUORVANE_DATA_DIR} -DCATPACK=$<TARGET_FILE:qv_catpack>
          -P ${CMAKE_SOURCE_DIR}/cmake/PackCatalogs.cmake
  COMMENT "Catalogues qvrn.ct1 .. qvrn.ct5"
  VERBATIM)
add_dependencies(quorvane_catalogs qv_catpack quorvane_fonts)
foreach(generator quorvane_board_data quorvane_help quorvane_bpm quorvane_art quorvane_sounds quorvane_music
                  quorvane_anims)
  if(TARGET ${generator})
    add_dependencies(quorvane_catalogs ${generator})
  endif()
endforeach()
