#!/usr/bin/env bash
# Makes a small blog in a fresh application folder with the command-line companion and
# publishes it: make-blog.sh CLI SOURCE_DIR BUILD_APP_DIR FOLDER SITE_URL [LAYOUT]
set -euo pipefail
cli=$1 source=$2 shipped=$3 folder=$4 site=$5 layout=${6:-html5}
rm -rf "$folder"
mkdir -p "$folder/blog" "$folder/published"
cp -r "$shipped/template" "$folder/template"
sqlite3 -bail "$folder/blog/blogdata.mdb" ".read '$source/src/core/blog/schema.sql'"
cat > "$folder/template/harbour.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="640" height="320" viewBox="0 0 640 320"><rect width="640" height="320" fill="#dbe7f3"/><path d="M0 230 Q160 190 320 230 T640 230 V320 H0Z" fill="#16324f"/><circle cx="500" cy="90" r="40" fill="#f2b233"/></svg>
SVG
export TALLOWMERE_APP_DIR=$folder
run() { "$cli" "$@" >/dev/null; }
run blog info --name "Harbour Notes" --owner "Ann Example" --email "ann@example.org"
body_dir=$(mktemp -d)
trap 'rm -rf "$body_dir"' EXIT
for i in $(seq 1 13); do
  cat > "$body_dir/$i.htm" <<HTML
<p>Entry $i from the harbour: the tide came in at dawn and the boats went out one by one, the ferry first, the fishing boats after it, and the small sailing dinghies last of all when the wind picked up.</p>
<p>What we saw on the quay:</p>
<ul><li>gulls on every post</li><li>a crate of <em>fresh</em> mackerel</li><li>the harbour master's new flag</li></ul>
<p><img src="harbour.svg" width="640" height="320" alt="The harbour at dawn"></p>
<p>More tomorrow; the <a href="https://example.com/tides">tide tables</a> say it will be early again.</p>
HTML
  run blog add --title "Harbour day $i" --author "Ann" --link "https://example.com/day/$i" \
      --linkdes "The harbour's own notes for day $i" --body-file "$body_dir/$i.htm"
done
# Two years of dates, newest last added first.
month=1
for i in $(seq 1 13); do
  year=$(( i <= 5 ? 2024 : 2025 ))
  run blog redate "$i" "$(printf '%04d-%02d-%02d' "$year" $(( (i % 12) + 1 )) $(( i + 3 )))"
done
run blog archive 1
run blog archive 2
run blog repair
"$cli" blog publish --layout "$layout" --feed --site "$site" --title "Harbour Notes" \
    --description "Notes from a small harbour, day by day" >/dev/null
