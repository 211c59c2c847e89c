#!/usr/bin/python3
"""Imports RSS 2.0 feeds, saves them again and compares source and saved feed as a
namespace-aware reader sees them.

    scripts/feed-roundtrip.py [--cli PATH] [--verbose] FEED_OR_FOLDER...

Each feed goes through `tallowmere-cli import` and `tallowmere-cli save` in a temporary
folder. Equivalent means: the same items in the same order; in each item the same elements
(namespace + local name) with the same attributes and text (white space folded) and the same
nested elements, in order (texts as written but for white space at their ends); in the
channel the same elements in any order. The document is then saved a second time: both saves
must be the same bytes but for the channel's two stamped dates (so the same guids). Not compared: the
channel's generator, lastBuildDate and pubDate (the writer's own), the image's width and
height when the source leaves them at the RSS defaults, and the guid the writer adds to the
last item of a channel without guids; and an RSS element (no namespace) that is empty and
has no attributes counts as absent, since the writer leaves out empty values. Feeds whose root is not rss are skipped."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

WRITER_OWN = {"generator", "lastBuildDate", "pubDate"}
# RSS's own elements are those in the namespace of the rss element (none, in most feeds).
RSS = ""


def rss(local):
    return RSS + local


def fold(text):
    return re.sub(r"[ \t\r\n]+", " ", text or "").strip()


def canonical(element):
    """A comparable form of an element: tag, attributes, text, children. A text value is
    compared as written but for white space at its ends (paragraph breaks inside count); the
    text between nested elements has its white space folded, since the writer indents them."""
    if len(element) == 0:
        text = "".join(element.itertext()).strip(" \t\r\n")
    else:
        text = fold((element.text or "") + "".join((child.tail or "") for child in element))
    attributes = tuple(sorted(element.attrib.items()))
    return (element.tag, attributes, text, tuple(canonical(child) for child in element))


def is_empty_core(element):
    """An RSS element without namespace, attributes, text or children: the writer leaves
    such elements out, and a reader sees no value either way."""
    return (element.tag.startswith(RSS) and "}" not in element.tag[len(RSS):] and not element.attrib
            and len(element) == 0 and not fold(element.text))


def channel_children(channel, source):
    out = []
    first_image = True
    for child in channel:
        if child.tag in {rss(n) for n in WRITER_OWN} or child.tag == rss("item") or is_empty_core(child):
            continue
        if child.tag == rss("image"):
            image = ET.Element(rss("image"), child.attrib)
            sub = [c for c in child]
            if source and first_image:
                # The writer fills in the RSS defaults of the image's size.
                if not any(c.tag == rss("height") for c in sub):
                    e = ET.Element(rss("height")); e.text = "31"; sub.append(e)
                if not any(c.tag == rss("width") for c in sub):
                    e = ET.Element(rss("width")); e.text = "88"; sub.append(e)
            order = {rss(n): i for i, n in enumerate(["title", "url", "link", "description", "height", "width"])}
            if first_image:
                sub = sorted(sub, key=lambda c: order.get(c.tag, 9))
            for c in sub:
                image.append(c)
            child = image
            first_image = False
        out.append(canonical(child))
    return sorted(out, key=repr)


def items(channel):
    return [child for child in channel if child.tag == rss("item")]


def instructions_before_root(path):
    """The processing instructions before the root element (a style sheet), as written."""
    found = []
    for event, node in ET.iterparse(path, events=("start", "pi")):
        if event == "start":
            break
        found.append(node.text)
    return found


def compare(source_path, saved_path):
    """None when equivalent, otherwise a short reason."""
    global RSS
    src = ET.parse(source_path).getroot()
    out = ET.parse(saved_path).getroot()
    RSS = src.tag[:-3]
    if out.tag != src.tag:
        return "root %s saved as %s" % (src.tag, out.tag)
    if sorted(src.attrib.items()) != sorted(out.attrib.items()):
        return "root attributes %s saved as %s" % (sorted(src.attrib.items()), sorted(out.attrib.items()))
    if instructions_before_root(source_path) != instructions_before_root(saved_path):
        return "instructions before the root %s saved as %s" % (instructions_before_root(source_path),
                                                                 instructions_before_root(saved_path))
    src_channel, out_channel = src.find(rss("channel")), out.find(rss("channel"))
    if out_channel is None:
        return "saved feed has no channel"
    a, b = channel_children(src_channel, True), channel_children(out_channel, False)
    if a != b:
        missing = [x for x in a if x not in b]
        extra = [x for x in b if x not in a]
        return "channel differs: missing %s extra %s" % (str(missing[:1])[:300], str(extra[:1])[:300])
    src_items, out_items = items(src_channel), items(out_channel)
    if len(src_items) != len(out_items):
        return "items: %d in source, %d saved" % (len(src_items), len(out_items))
    any_guid = any(i.find(rss("guid")) is not None for i in src_items)
    for n, (si, oi) in enumerate(zip(src_items, out_items)):
        so = [canonical(c) for c in si if not is_empty_core(c)]
        oo = [canonical(c) for c in oi if not is_empty_core(c)]
        if not any_guid and n == len(src_items) - 1:
            oo = [c for c in oo if not (c[0] == rss("guid") and c[2].startswith("JX"))]
        if so != oo or sorted(si.attrib.items()) != sorted(oi.attrib.items()):
            for x, y in zip(so + [None] * len(oo), oo + [None] * len(so)):
                if x != y:
                    return "item %d differs: source %s saved %s" % (n + 1, str(x)[:200], str(y)[:200])
    return None


STAMPED = re.compile(rb"^( <lastBuildDate>|  <pubDate>)[^<]*(</lastBuildDate>|</pubDate>)\r?$", re.M)


def second_save_differs(first_path, second_path):
    """None when the second save wrote the first save's bytes, the stamped dates aside."""
    with open(first_path, "rb") as f:
        first = STAMPED.sub(rb"\1\2", f.read())
    with open(second_path, "rb") as f:
        second = STAMPED.sub(rb"\1\2", f.read())
    if first == second:
        return None
    a, b = first.split(b"\n"), second.split(b"\n")
    for n, (x, y) in enumerate(zip(a + [b""] * len(b), b + [b""] * len(a))):
        if x != y:
            return "second save differs at line %d: %r / %r" % (n + 1, x[:120], y[:120])
    return "second save differs"


def feeds(paths):
    for path in paths:
        if os.path.isdir(path):
            for folder, _, names in sorted(os.walk(path)):
                for name in sorted(names):
                    if name.endswith((".xml", ".rss")):
                        yield os.path.join(folder, name)
        else:
            yield path


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--cli", default=os.environ.get("TALLOWMERE_CLI", "build-test/bin/tallowmere-cli"))
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("paths", nargs="+")
    args = parser.parse_args()
    survived = failed = skipped = 0
    with tempfile.TemporaryDirectory() as work:
        for number, feed in enumerate(feeds(args.paths)):
            try:
                root = ET.parse(feed).getroot()
            except ET.ParseError:
                skipped += 1
                continue
            if not (root.tag == "rss" or root.tag.endswith("}rss")) or root.find(root.tag[:-3] + "channel") is None:
                skipped += 1
                continue
            folder = os.path.join(work, str(number))
            os.mkdir(folder)
            copy = os.path.join(folder, "feed.rss")
            shutil.copyfile(feed, copy)
            env = dict(os.environ, TALLOWMERE_APP_DIR=os.environ.get("TALLOWMERE_APP_DIR", folder))
            reason = None
            imported = subprocess.run([args.cli, "import", copy], capture_output=True, text=True, env=env)
            if imported.returncode != 0:
                reason = "import failed: " + imported.stderr.strip()[:200]
            else:
                document = imported.stdout.strip().splitlines()[-1]
                saved = subprocess.run([args.cli, "save", document, os.path.join(folder, "saved.rss")],
                                       capture_output=True, text=True, env=env)
                if saved.returncode != 0:
                    reason = "save failed: " + saved.stderr.strip()[:200]
                else:
                    try:
                        reason = compare(feed, os.path.join(folder, "saved.rss"))
                    except ET.ParseError as error:
                        reason = "saved feed is not namespace-well-formed: %s" % error
                if reason is None:
                    again = subprocess.run([args.cli, "save", document, os.path.join(folder, "again.rss")],
                                           capture_output=True, text=True, env=env)
                    if again.returncode != 0:
                        reason = "second save failed: " + again.stderr.strip()[:200]
                    else:
                        reason = second_save_differs(os.path.join(folder, "saved.rss"),
                                                     os.path.join(folder, "again.rss"))
            if reason is None:
                survived += 1
                if args.verbose:
                    print("ok   %s" % feed)
            else:
                failed += 1
                print("FAIL %s: %s" % (feed, reason))
    print("%d of %d RSS 2.0 feeds survive (%d files skipped: not RSS 2.0 or not well-formed)"
          % (survived, survived + failed, skipped))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
