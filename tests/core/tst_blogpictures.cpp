/*
 * Checks how pictures are copied into a blog's template folder: the name a copy gets, what happens
 * when that name is taken, and which sources and folders are refused with a message. Tests write
 * small files under one temporary directory, call copyIntoTemplate and read the folder back to see
 * what landed there. Since init wipes that directory before each test function and data row, no
 * test sees another's files. The last test turns to picture marks in short texts.
 */
#include "core/blog/BlogPictures.h"
#include "core/blog/BlogText.h"
#include "core/blog/EntryDrafting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A short write counts as failure, because the number of bytes written is compared with the size
// asked for.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, just like an empty file, so compare with non-empty
// bytes to prove that it exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestBlogPictures : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_template;
    QString m_pictures;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir root(m_dir.path());
        // This removes the temporary directory itself along with its contents; the mkpath calls
        // below make it again under the same path, which has to happen before a test writes there.
        root.removeRecursively();
        QVERIFY(root.mkpath(QStringLiteral("template")));
        QVERIFY(root.mkpath(QStringLiteral("pictures/other")));
        m_template = root.filePath(QStringLiteral("template"));
        m_pictures = root.filePath(QStringLiteral("pictures"));
    }

    void safeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << "pic.png"
                               << "pic.png";
        // The accented letter and the blank after it become one hyphen each, hence two in a row,
        // while the upper-case extension stays.
        QTest::newRow("spaces and accents") << "My café photo.JPG"
                                            << "My-caf--photo.JPG";
        QTest::newRow("markup") << "a\"<b>.png"
                                << "a--b-.png";
        QTest::newRow("hidden") << ".png"
                                << "picture.png";
        QTest::newRow("empty") << ""
                               << "picture";
    }
    void safeNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(BlogPictures::safeFileName(name), safe);
    }

    // Copies land in the template folder under a safe name; a clash with other bytes gets the
    // next free number, the same bytes reuse the copy already there.
    void copiesWithNumberedNamesOnClash()
    {
        QVERIFY(writeFile(m_pictures + "/sun set.png", "first"));
        QVERIFY(writeFile(m_pictures + "/other/sun set.png", "second"));
        QVERIFY(writeFile(m_pictures + "/third.png", "third"));
        QVERIFY(writeFile(m_template + "/third-2.png", "taken by hand"));
        QVERIFY(writeFile(m_template + "/third.png", "taken too"));
        QString error;

        QCOMPARE(BlogPictures::copyIntoTemplate(m_pictures + "/sun set.png", m_template, &error), "sun-set.png");
        QCOMPARE(BlogPictures::copyIntoTemplate(m_pictures + "/other/sun set.png", m_template, &error),
                 "sun-set-2.png");
        // Same bytes as in the first call, so sun-set.png is found again and no third number is
        // used.
        QCOMPARE(BlogPictures::copyIntoTemplate(m_pictures + "/sun set.png", m_template, &error), "sun-set.png");
        // third.png and third-2.png both hold other bytes, so the search goes on to 3.
        QCOMPARE(BlogPictures::copyIntoTemplate(m_pictures + "/third.png", m_template, &error), "third-3.png");
        QCOMPARE(readFile(m_template + "/sun-set.png"), "first");
        QCOMPARE(readFile(m_template + "/sun-set-2.png"), "second");
        QCOMPARE(readFile(m_template + "/third-3.png"), "third");
        QCOMPARE(readFile(m_template + "/third-2.png"), "taken by hand");
        QVERIFY(error.isEmpty());

        // A picture already in the template folder is taken where it is.
        QCOMPARE(BlogPictures::copyIntoTemplate(m_template + "/third-2.png", m_template, &error), "third-2.png");
        // Two sun-set copies and three files named third make five; a sixth would mean that the
        // last call had made a new copy.
        QCOMPARE(QDir(m_template).entryList(QDir::Files).size(), 5);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("templateFolder");
        QTest::addColumn<QString>("message");
        QTest::newRow("no picture") << "/notes.htm"
                                    << ""
                                    << "is not a picture";
        QTest::newRow("missing") << "/gone.png"
                                 << ""
                                 << "it is not a file";
        QTest::newRow("folder") << "/folder.png"
                                << ""
                                << "it is not a file";
        QTest::newRow("no template folder") << "/ok.png"
                                            << "/nowhere"
                                            << "does not exist";
    }
    void refusals()
    {
        QFETCH(QString, source);
        QFETCH(QString, templateFolder);
        QFETCH(QString, message);
        QVERIFY(writeFile(m_pictures + "/notes.htm", "<script>"));
        QVERIFY(writeFile(m_pictures + "/ok.png", "png"));
        QVERIFY(QDir(m_pictures).mkdir("folder.png"));
        QString error;
        // An empty templateFolder column means the real template folder; the last row names one
        // that was not made.
        const auto result = BlogPictures::copyIntoTemplate(
            m_pictures + source, templateFolder.isEmpty() ? m_template : m_dir.path() + templateFolder, &error);
        QVERIFY(!result);
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(m_dir.path())), "the message names the file or folder");
        QCOMPARE(QDir(m_template).entryList(QDir::Files), QStringList());
    }

    void unwritableTemplateFolderIsReported()
    {
        QVERIFY(writeFile(m_pictures + "/ok.png", "png"));
        QVERIFY(QFile::setPermissions(m_template, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Some users, root for one, can write in spite of the permission bits. A probe file shows
        // this, and the test is then skipped after the bits are put back.
        if (QFile file(m_template + "/probe"); file.open(QIODevice::WriteOnly)) {
            file.remove();
            QFile::setPermissions(m_template, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("this user writes into read-only folders");
        }
        QString error;
        QVERIFY(!BlogPictures::copyIntoTemplate(m_pictures + "/ok.png", m_template, &error));
        // The write bit returns before the text is checked: a failed check leaves the method at
        // once, and init could not then clear the folder.
        QVERIFY(QFile::setPermissions(m_template,
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QVERIFY2(error.contains("cannot be copied to"), qPrintable(error));
    }

    // The short text is words only: a rich-text view's picture marks never reach the listing
    // or the feed, and the cut still counts 200 characters of text.
    void shortTextLeavesOutPictureMarks()
    {
        const QChar mark = QChar::ObjectReplacementCharacter;
        QCOMPARE(EntryDrafting::shortText(QString(mark) + "Look" + mark + " here"), "Look here");
        // The leading mark must not use up one of the 200 places: counted, it would leave only 199
        // letters.
        const QString longText = QString(mark) + QString(200, 'w') + mark + "tail";
        QCOMPARE(EntryDrafting::shortText(longText), QString(200, 'w'));
        // Feed-to-blog takes the plain text of a description that may hold the marks too.
        QCOMPARE(BlogText::plainTextOfHtml("<p>Look" + QString(mark) + " here</p>"), "Look here");
    }
};

QTEST_GUILESS_MAIN(TestBlogPictures)
#include "tst_blogpictures.moc"
