# Library sources compiled on their own in the grouped (unity) build: a source that defines, in its
# unnamed namespace or as a file's static, a helper or a constant under a name another source uses
# too. None at present: a file-local helper takes a name of its own (or the shared one is used), so
# that every source is compiled in a group; a source listed here costs about three times its share.
set(ORBEL_FUENTES_APARTE
)
