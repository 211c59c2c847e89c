#!/bin/sh
# Fills the blog database of an application folder with a small sample blog: current entries
# and archived entries in two months. Usage: make-sample-blog.sh CLI APP_FOLDER
set -eu
cli=$1
export TALLOWMERE_APP_DIR=$2

add() { "$cli" blog add "$@"; }

"$cli" blog info --name "Notes from the Harbour" --owner "Mara Lindqvist" --email "mara@example.org"

add --title "Winter light over the old pier" --author "Mara Lindqvist" --category "Photos" \
    --link "https://example.org/pier" --linkdes "The pier's history, from the town museum" \
    --body "<p>This morning the sun came up behind the lighthouse and the whole pier turned gold for about ten minutes. I stood there with cold fingers and a warm camera.</p>
<p>The fishermen say this light only lasts until the end of January, so I will be out there again tomorrow, <em>weather permitting</em>.</p>"
add --title "Questions and answers: how I keep this blog going" --author "Mara Lindqvist" --category "Meta" \
    --body "<p>A few readers asked how the blog is made. The short answer: one small desktop program, a handful of templates and an FTP account.</p>
<ul><li>Write the entry in the blog tool.</li><li>Publish it to static pages.</li><li>Upload the folder.</li></ul>
<p>No database on the server, nothing to patch, and it loads fast on a phone.</p>"
add --title "A remarkably long title about the harbour's new ferry timetable" --author "Mara Lindqvist" \
    --category "Town" --link "https://example.org/ferry" \
    --linkdes "Timetable of the island ferries for the whole winter season, as a PDF" \
    --body "<p>From the first of the month the ferry leaves every forty minutes instead of every hour. That is good news for everybody who works on the island, and for the bakery, whose morning rolls now arrive while they are still warm. The last boat back still leaves at a quarter past ten, so plan your evenings.</p>"

# Archived entries: two Januaries and one March.
add --title "New year on the breakwater" --author "Mara Lindqvist" --body "<p>Fireworks over the water, seen from the breakwater.</p>"
add --title "Ice in the inner basin" --author "Mara Lindqvist" --body "<p>For the first time in years the inner basin froze over.</p>"
add --title "First boats of spring" --author "Mara Lindqvist" --body "<p>The boat yard put the first three boats back into the water.</p>"
"$cli" blog redate 4 2023-01-01
"$cli" blog redate 5 2024-01-19
"$cli" blog redate 6 2024-03-09
"$cli" blog archive 4
"$cli" blog repair >/dev/null
"$cli" blog archive 4
"$cli" blog repair >/dev/null
"$cli" blog archive 4
"$cli" blog repair >/dev/null
"$cli" blog list
