# The sources the source checks read (check-input-opens, check-writes,
# check-views, check-layers), sourced by each: every C and C++ source and
# header under the folders given, so that a file is never left out for its
# extension.

# Every extension a C or C++ source or header may have.
SOURCE_EXTENSIONS=(c C cc cpp cxx c++ cp h H hh hpp hxx h++ inc inl ipp tpp tcc ixx cppm)

# source_files DIR...: the sources under those of the DIRs that exist, sorted,
# one a line (nothing when none exists).
source_files() {
  local dirs=() d e names=()
  for d in "$@"; do [ -d "$d" ] && dirs+=("$d"); done
  ((${#dirs[@]})) || return 0
  for e in "${SOURCE_EXTENSIONS[@]}"; do names+=(-o -name "*.$e"); done
  find "${dirs[@]}" -type f \( "${names[@]:1}" \) | LC_ALL=C sort
}
