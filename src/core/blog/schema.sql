-- The blog database shipped in the application folder as blog/blogdata.mdb.
-- Both entry tables carry a hidden INTEGER PRIMARY KEY (entrykey): it fixes the natural order of
-- the records (VACUUM may renumber implicit rowids) and identifies a record across renumberings.
-- datekey holds the entry date as yyyy-MM-dd so that entries sort by date whatever the locale.
-- Raise user_version with every change and teach TBlogDatabase to migrate older files. Indexes are
-- no such change: they hold no data of their own, and TBlogDatabase adds the ones listed here to
-- a file that lacks them (keep its list in step).
PRAGMA user_version = 1;

BEGIN;

CREATE TABLE blogtable (
    entrykey INTEGER PRIMARY KEY,
    id INTEGER NOT NULL DEFAULT 0,
    date TEXT NOT NULL DEFAULT '',
    time TEXT NOT NULL DEFAULT '',
    author TEXT NOT NULL DEFAULT '',
    title TEXT NOT NULL DEFAULT '',
    category TEXT NOT NULL DEFAULT '',
    link TEXT NOT NULL DEFAULT '',
    linkdes TEXT NOT NULL DEFAULT '',
    blogtext TEXT NOT NULL DEFAULT '',
    shortblogtext TEXT NOT NULL DEFAULT '',
    archived INTEGER NOT NULL DEFAULT 0,
    guid TEXT NOT NULL DEFAULT '',
    month TEXT NOT NULL DEFAULT '',
    Year TEXT NOT NULL DEFAULT '',
    modifiedat TEXT NOT NULL DEFAULT '',
    datekey TEXT NOT NULL DEFAULT ''
);

CREATE TABLE archived (
    entrykey INTEGER PRIMARY KEY,
    id INTEGER NOT NULL DEFAULT 0,
    date TEXT NOT NULL DEFAULT '',
    time TEXT NOT NULL DEFAULT '',
    author TEXT NOT NULL DEFAULT '',
    title TEXT NOT NULL DEFAULT '',
    category TEXT NOT NULL DEFAULT '',
    link TEXT NOT NULL DEFAULT '',
    linkdes TEXT NOT NULL DEFAULT '',
    blogtext TEXT NOT NULL DEFAULT '',
    shortblogtext TEXT NOT NULL DEFAULT '',
    archived INTEGER NOT NULL DEFAULT 1,
    guid TEXT NOT NULL DEFAULT '',
    month TEXT NOT NULL DEFAULT '',
    Year TEXT NOT NULL DEFAULT '',
    modifiedat TEXT NOT NULL DEFAULT '',
    datekey TEXT NOT NULL DEFAULT ''
);

-- The orders the blog is read in (by date, by id) and the lookups by id, without sorting the
-- whole table on every read.
CREATE INDEX blogtable_by_date ON blogtable (datekey, entrykey);
CREATE INDEX blogtable_by_id ON blogtable (id, entrykey);
CREATE INDEX archived_by_date ON archived (datekey, entrykey);
CREATE INDEX archived_by_id ON archived (id, entrykey);
-- The columns the entry lists show, in the lists' order: a list is read from these small rows
-- instead of from the records with their long texts.
CREATE INDEX blogtable_list ON blogtable (entrykey, id, date, time, author, title, archived);
CREATE INDEX archived_list ON archived (entrykey, id, date, time, author, title, archived);

CREATE TABLE bloginformation (
    id INTEGER PRIMARY KEY,
    blogname TEXT NOT NULL DEFAULT '',
    blogowner TEXT NOT NULL DEFAULT '',
    blogemail TEXT NOT NULL DEFAULT '',
    modified TEXT NOT NULL DEFAULT ''
);

INSERT INTO bloginformation (id, blogname, blogowner, blogemail, modified)
VALUES (1, 'My Tallowmere blog', 'Blog owner', 'owner@example.com', '');

COMMIT;
