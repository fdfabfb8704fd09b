#include "app/ArchiveSettings.h"
#include "app/Crypt.h"
#include "storage/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <libpq-fe.h>

using ArchiveSettings::Mode;
using ArchiveSettings::Settings;

Q_DECLARE_METATYPE(ArchiveSettings::Settings)

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// What libpq itself reads from a connection string: its keywords with a value.
QList<std::pair<QString, QString>> libpqReading(const QString &connection, QString *error)
{
    QList<std::pair<QString, QString>> pairs;
    char *message = nullptr;
    PQconninfoOption *options = PQconninfoParse(connection.toUtf8().constData(), &message);
    if (!options) {
        *error = message ? QString::fromUtf8(message) : QStringLiteral("no options");
        PQfreemem(message);
        return pairs;
    }
    for (PQconninfoOption *option = options; option->keyword; ++option) {
        if (option->val)
            pairs.append({ QString::fromUtf8(option->keyword), QString::fromUtf8(option->val) });
    }
    PQconninfoFree(options);
    return pairs;
}

QString valueOf(const QList<std::pair<QString, QString>> &pairs, const QString &key)
{
    for (const auto &[k, v] : pairs) {
        if (k == key)
            return v;
    }
    return QStringLiteral("<missing>");
}

Settings serverSettings(const QString &server, int port, const QString &database,
    const QString &user, const QString &password, const QString &documents = QString())
{
    Settings settings;
    settings.mode = Mode::Server;
    settings.server = server;
    settings.port = port;
    settings.database = database;
    settings.user = user;
    settings.password = password;
    settings.documentsFolder = documents;
    return settings;
}

} // namespace

class TestArchiveSettings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void missingFileGivesTheDefaults();
    void roundTrip_data();
    void roundTrip();
    void quoted_data();
    void quoted();
    void connectionStringAsLibpqReadsIt_data();
    void connectionStringAsLibpqReadsIt();
    void parseConnectionString_data();
    void parseConnectionString();
    void withTimeout_data();
    void withTimeout();
    void environmentOverridesTheFile_data();
    void environmentOverridesTheFile();
    void fileIsTheOwnersOnly_data();
    void fileIsTheOwnersOnly();
    void otherSectionsAreKept();
    void damagedFile_data();
    void damagedFile();
    void unreadableFileIsNotReplaced();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestArchiveSettings::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    ProgramFolder::setPath(m_folder->path());
    qunsetenv(ArchiveSettings::kEnvironment);
}

void TestArchiveSettings::cleanup()
{
    qunsetenv(ArchiveSettings::kEnvironment);
    ProgramFolder::setPath(QString());
    m_folder.reset();
}

void TestArchiveSettings::missingFileGivesTheDefaults()
{
    QCOMPARE(ArchiveSettings::filePath(), m_folder->filePath(QStringLiteral("Impostazioni.ini")));
    const ArchiveSettings::Loaded loaded = ArchiveSettings::read();
    QVERIFY(!loaded.damaged);
    QCOMPARE(loaded.settings.mode, Mode::Folder);
    QCOMPARE(loaded.settings.port, 5432);
    QVERIFY(loaded.settings.server.isEmpty());
    QCOMPARE(ArchiveSettings::documentsFolder(), m_folder->path());
    const ArchiveSettings::InForce force = ArchiveSettings::inForce();
    QVERIFY(!force.fromEnvironment);
    QVERIFY(force.connectionString.isEmpty());
    // Reading creates nothing.
    QVERIFY(!QFileInfo::exists(ArchiveSettings::filePath()));
}

void TestArchiveSettings::roundTrip_data()
{
    QTest::addColumn<Settings>("settings");

    QTest::newRow("folder") << Settings {};
    QTest::newRow("plain server") << serverSettings(QStringLiteral("192.168.1.10"), 5432,
        QStringLiteral("merventa"), QStringLiteral("cassa"), QStringLiteral("segreta"));
    QTest::newRow("quotes, semicolons, spaces, backslashes")
        << serverSettings(QStringLiteral("server del negozio"), 6543,
               QStringLiteral("l'archivio;DROP TABLE x"), QStringLiteral("o'brien \\ ufficio"),
               QStringLiteral("a'b\\c; d=e '' \\\\"), QStringLiteral("/mnt/nas/Cartelle clienti"));
    QTest::newRow("accents, euro, emoji in the password")
        << serverSettings(QStringLiteral("nas.local"), 1, QStringLiteral("città"),
               QStringLiteral("commessa"), QStringLiteral("perché€😀"));
    QTest::newRow("password of blanks and equals") << serverSettings(QStringLiteral("h"), 65535,
        QStringLiteral("d"), QStringLiteral("u"), QStringLiteral("  ==  "));
    QTest::newRow("folder keeps the server fields") << [] {
        Settings s = serverSettings(QStringLiteral("h"), 5433, QStringLiteral("d"),
            QStringLiteral("u"), QStringLiteral("Parola9Segreta"), QStringLiteral("C:\\Documenti"));
        s.mode = Mode::Folder;
        return s;
    }();
}

void TestArchiveSettings::roundTrip()
{
    QFETCH(Settings, settings);

    QString error;
    QVERIFY2(ArchiveSettings::write(settings, &error), qPrintable(error));
    const ArchiveSettings::Loaded loaded = ArchiveSettings::read();
    QVERIFY2(!loaded.damaged, qPrintable(loaded.problem));
    QCOMPARE(loaded.settings, settings);

    const QByteArray content = readFile(ArchiveSettings::filePath());
    QVERIFY(content.contains("[Archivi]"));
    QVERIFY(
        content.contains(settings.mode == Mode::Server ? "Modalita=server" : "Modalita=cartella"));
    // The password is never written in clear, in any encoding.
    if (!settings.password.trimmed().isEmpty()) {
        QVERIFY(!content.contains(settings.password.toUtf8()));
        QVERIFY(!content.contains(settings.password.toLatin1()));
    }
    // Written a second time, the file is the same.
    QVERIFY(ArchiveSettings::write(settings, &error));
    QCOMPARE(readFile(ArchiveSettings::filePath()), content);
}

void TestArchiveSettings::quoted_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QString() << QStringLiteral("''");
    QTest::newRow("plain") << QStringLiteral("merventa") << QStringLiteral("'merventa'");
    QTest::newRow("space and semicolon") << QStringLiteral("a b;c") << QStringLiteral("'a b;c'");
    QTest::newRow("quote") << QStringLiteral("o'brien") << QStringLiteral("'o\\'brien'");
    QTest::newRow("backslash") << QStringLiteral("a\\b") << QStringLiteral("'a\\\\b'");
    QTest::newRow("backslash before quote") << QStringLiteral("\\'") << QStringLiteral("'\\\\\\''");
    QTest::newRow("equals") << QStringLiteral("x=y") << QStringLiteral("'x=y'");
}

void TestArchiveSettings::quoted()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(ArchiveSettings::quoted(value), expected);
}

void TestArchiveSettings::connectionStringAsLibpqReadsIt_data()
{
    QTest::addColumn<Settings>("settings");

    QTest::newRow("plain") << serverSettings(QStringLiteral("localhost"), 5432,
        QStringLiteral("merventa"), QStringLiteral("merventa"), QStringLiteral("pw"));
    QTest::newRow("quotes and semicolons") << serverSettings(QStringLiteral("h'ost"), 5433,
        QStringLiteral("db;name"), QStringLiteral("o'brien"), QStringLiteral("x' host=evil"));
    QTest::newRow("spaces and backslashes") << serverSettings(QStringLiteral("my server"), 6000,
        QStringLiteral("C:\\db\\"), QStringLiteral("a b"), QStringLiteral("\\'\\"));
    QTest::newRow("accents") << serverSettings(QStringLiteral("città"), 5432,
        QStringLiteral("négozio"), QStringLiteral("però"), QStringLiteral("€uro"));
}

void TestArchiveSettings::connectionStringAsLibpqReadsIt()
{
    QFETCH(Settings, settings);

    const QString connection = ArchiveSettings::connectionString(settings);
    QString error;
    const auto pairs = libpqReading(connection, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(valueOf(pairs, QStringLiteral("host")), settings.server);
    QCOMPARE(valueOf(pairs, QStringLiteral("port")), QString::number(settings.port));
    QCOMPARE(valueOf(pairs, QStringLiteral("dbname")), settings.database);
    QCOMPARE(valueOf(pairs, QStringLiteral("user")), settings.user);
    QCOMPARE(valueOf(pairs, QStringLiteral("password")), settings.password);
    QCOMPARE(valueOf(pairs, QStringLiteral("connect_timeout")), QStringLiteral("5"));
    // Nothing else: a quote in a value cannot smuggle in another keyword.
    QCOMPARE(pairs.size(), 6);

    // The program's own reading agrees with libpq's.
    const std::optional<Settings> back = ArchiveSettings::settingsOf(connection);
    QVERIFY(back);
    QCOMPARE(back->server, settings.server);
    QCOMPARE(back->port, settings.port);
    QCOMPARE(back->database, settings.database);
    QCOMPARE(back->user, settings.user);
    QCOMPARE(back->password, settings.password);
}

void TestArchiveSettings::parseConnectionString_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");

    QTest::newRow("key values") << QStringLiteral("host=nas port=5433 dbname=negozio user=cassa")
                                << true << QStringLiteral("nas") << 5433
                                << QStringLiteral("negozio") << QStringLiteral("cassa")
                                << QString();
    QTest::newRow("blanks around equals")
        << QStringLiteral("  host = nas   user =\t'a b' ") << true << QStringLiteral("nas") << 5432
        << QString() << QStringLiteral("a b") << QString();
    QTest::newRow("escapes") << QStringLiteral("password='it\\'s' user=a\\ b") << true << QString()
                             << 5432 << QString() << QStringLiteral("a b")
                             << QStringLiteral("it's");
    QTest::newRow("address") << QStringLiteral("postgresql://cassa:s%40greta@nas:6000/negozio")
                             << true << QStringLiteral("nas") << 6000 << QStringLiteral("negozio")
                             << QStringLiteral("cassa") << QStringLiteral("s@greta");
    QTest::newRow("empty") << QString() << true << QString() << 5432 << QString() << QString()
                           << QString();
    QTest::newRow("unclosed quote") << QStringLiteral("host='nas") << false << QString() << 0
                                    << QString() << QString() << QString();
    QTest::newRow("no equals") << QStringLiteral("host nas") << false << QString() << 0 << QString()
                               << QString() << QString();
    QTest::newRow("port not a number") << QStringLiteral("port=abc") << false << QString() << 0
                                       << QString() << QString() << QString();
}

void TestArchiveSettings::parseConnectionString()
{
    QFETCH(QString, connection);
    QFETCH(bool, readable);

    const std::optional<Settings> settings = ArchiveSettings::settingsOf(connection);
    QCOMPARE(settings.has_value(), readable);
    if (!readable)
        return;
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, database);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QCOMPARE(settings->mode, Mode::Server);
    QCOMPARE(settings->server, host);
    QCOMPARE(settings->port, port);
    QCOMPARE(settings->database, database);
    QCOMPARE(settings->user, user);
    QCOMPARE(settings->password, password);
}

void TestArchiveSettings::withTimeout_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("expected");

    QTest::newRow("key values") << QStringLiteral("host=nas")
                                << QStringLiteral("host=nas connect_timeout=5");
    QTest::newRow("own timeout kept") << QStringLiteral("host=nas connect_timeout=2")
                                      << QStringLiteral("host=nas connect_timeout=2");
    QTest::newRow("address") << QStringLiteral("postgresql://nas/db")
                             << QStringLiteral("postgresql://nas/db?connect_timeout=5");
    QTest::newRow("address with options")
        << QStringLiteral("postgresql://nas/db?sslmode=require")
        << QStringLiteral("postgresql://nas/db?sslmode=require&connect_timeout=5");
}

void TestArchiveSettings::withTimeout()
{
    QFETCH(QString, connection);
    QFETCH(QString, expected);
    QCOMPARE(ArchiveSettings::withTimeout(connection), expected);
}

void TestArchiveSettings::environmentOverridesTheFile_data()
{
    QTest::addColumn<QString>("environment");
    QTest::addColumn<bool>("fromEnvironment");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("connection");

    QTest::newRow("unset") << QString() << false << false << QStringLiteral("dal-file")
                           << QStringLiteral("host='dal-file' port='5432' dbname='db' user='u' "
                                             "password='p' connect_timeout=5");
    QTest::newRow("blank") << QStringLiteral("  ") << false << false << QStringLiteral("dal-file")
                           << QStringLiteral("host='dal-file' port='5432' dbname='db' user='u' "
                                             "password='p' connect_timeout=5");
    QTest::newRow("key values") << QStringLiteral("host=/tmp/sock port=6001 dbname=prova") << true
                                << false << QStringLiteral("/tmp/sock")
                                << QStringLiteral("host=/tmp/sock port=6001 dbname=prova "
                                                  "connect_timeout=5");
    QTest::newRow("unreadable") << QStringLiteral("host='x") << true << true << QString()
                                << QStringLiteral("host='x");
}

void TestArchiveSettings::environmentOverridesTheFile()
{
    QFETCH(QString, environment);
    QFETCH(bool, fromEnvironment);
    QFETCH(bool, damaged);
    QFETCH(QString, server);
    QFETCH(QString, connection);

    // The file says server too, so the override is seen in the values.
    Settings file = serverSettings(QStringLiteral("dal-file"), 5432, QStringLiteral("db"),
        QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("/documenti"));
    QVERIFY(ArchiveSettings::write(file));
    if (!environment.isNull())
        qputenv(ArchiveSettings::kEnvironment, environment.toUtf8());

    const ArchiveSettings::InForce force = ArchiveSettings::inForce();
    QCOMPARE(force.fromEnvironment, fromEnvironment);
    QCOMPARE(force.damaged, damaged);
    QCOMPARE(force.settings.mode, Mode::Server);
    QCOMPARE(force.settings.server, server);
    QCOMPARE(force.connectionString, connection);
    // The documents folder always comes from the file.
    QCOMPARE(force.settings.documentsFolder, QStringLiteral("/documenti"));
    QCOMPARE(ArchiveSettings::documentsFolder(), QStringLiteral("/documenti"));
    // The file itself is never changed by the override.
    QCOMPARE(ArchiveSettings::read().settings, file);
}

void TestArchiveSettings::fileIsTheOwnersOnly_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("new file") << false;
    QTest::newRow("file readable by all before") << true;
}

void TestArchiveSettings::fileIsTheOwnersOnly()
{
#ifndef Q_OS_UNIX
    QSKIP("Owner-only permissions are a Unix matter");
#endif
    QFETCH(bool, existing);
    const QString path = ArchiveSettings::filePath();
    if (existing) {
        QVERIFY(writeFile(path, "[Altro]\nChiave=1\n"));
        QVERIFY(QFile::setPermissions(path,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                | QFileDevice::ReadOther));
    }
    QVERIFY(ArchiveSettings::write(serverSettings(
        QStringLiteral("h"), 5432, QStringLiteral("d"), QStringLiteral("u"), QStringLiteral("p"))));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
        | QFileDevice::ExeOther | QFileDevice::ExeOwner;
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    QCOMPARE(permissions & others, QFileDevice::Permissions());
    QVERIFY(permissions.testFlag(QFileDevice::ReadOwner));
    QVERIFY(permissions.testFlag(QFileDevice::WriteOwner));
    // No temporary file stays behind.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files),
        QStringList { QStringLiteral("Impostazioni.ini") });
}

void TestArchiveSettings::otherSectionsAreKept()
{
    const QString path = ArchiveSettings::filePath();
    QVERIFY(writeFile(path, "; commento\r\n[Altro]\r\nChiave=1\r\n[Archivi]\r\nPorta=1\r\n"));
    QVERIFY(ArchiveSettings::write(serverSettings(
        QStringLiteral("h"), 5440, QStringLiteral("d"), QStringLiteral("u"), QStringLiteral("p"))));
    const QByteArray content = readFile(path);
    QVERIFY(content.startsWith("; commento\r\n[Altro]\r\nChiave=1\r\n[Archivi]\r\n"));
    QVERIFY(content.contains("Porta=5440\r\n"));
    QVERIFY(!content.contains("Porta=1\r\n"));
    QCOMPARE(ArchiveSettings::read().settings.server, QStringLiteral("h"));
}

void TestArchiveSettings::damagedFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("password");

    const QByteArray good = "[Archivi]\nModalita=server\nServer=nas\nPorta=6000\nPassword="
        + Crypt::scramble(u"pw").toLatin1() + '\n';
    QTest::newRow("good") << good << false << int(Mode::Server) << 6000 << QStringLiteral("nas")
                          << QStringLiteral("pw");
    QTest::newRow("binary junk") << QByteArray("\x00\xFF\xFE\x01[\x80\n=\x00\x00", 10) << false
                                 << int(Mode::Folder) << 5432 << QString() << QString();
    QTest::newRow("unknown mode") << QByteArray("[Archivi]\nModalita=nuvola\nServer=nas\n") << true
                                  << int(Mode::Folder) << 5432 << QStringLiteral("nas")
                                  << QString();
    QTest::newRow("mode in capitals") << QByteArray("[ARCHIVI]\nmodalita=SERVER\n") << false
                                      << int(Mode::Server) << 5432 << QString() << QString();
    QTest::newRow("port not a number")
        << QByteArray("[Archivi]\nModalita=server\nPorta=abc\n") << true << int(Mode::Server)
        << 5432 << QString() << QString();
    QTest::newRow("port too large") << QByteArray("[Archivi]\nPorta=70000\n") << true
                                    << int(Mode::Folder) << 5432 << QString() << QString();
    QTest::newRow("port zero") << QByteArray("[Archivi]\nPorta=0\n") << true << int(Mode::Folder)
                               << 5432 << QString() << QString();
    QTest::newRow("password not hexadecimal")
        << QByteArray("[Archivi]\nModalita=server\nPassword=ZZ\n") << true << int(Mode::Server)
        << 5432 << QString() << QString();
    QTest::newRow("password of odd length")
        << QByteArray("[Archivi]\nPassword=" + Crypt::scramble(u"pw").toLatin1() + "A\n") << true
        << int(Mode::Folder) << 5432 << QString() << QString();
    QTest::newRow("server not UTF-8")
        << QByteArray("[Archivi]\nServer=n\xE0s\nPorta=6000\n") << true << int(Mode::Folder) << 6000
        << QString() << QString();
    QTest::newRow("truncated mid-line")
        << QByteArray("[Archivi]\nModalita=server\nServer=nas\nPor") << false << int(Mode::Server)
        << 5432 << QStringLiteral("nas") << QString();
}

void TestArchiveSettings::damagedFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, damaged);
    QFETCH(int, mode);
    QFETCH(int, port);
    QFETCH(QString, server);
    QFETCH(QString, password);

    QVERIFY(writeFile(ArchiveSettings::filePath(), content));
    const ArchiveSettings::Loaded loaded = ArchiveSettings::read();
    QCOMPARE(loaded.damaged, damaged);
    QCOMPARE(loaded.problem.isEmpty(), !damaged);
    if (damaged)
        QVERIFY2(loaded.problem.startsWith(QStringLiteral("Il file Impostazioni.ini")),
            qPrintable(loaded.problem));
    QCOMPARE(int(loaded.settings.mode), mode);
    QCOMPARE(loaded.settings.port, port);
    QCOMPARE(loaded.settings.server, server);
    QCOMPARE(loaded.settings.password, password);
    // The settings in force say the same.
    const ArchiveSettings::InForce force = ArchiveSettings::inForce();
    QCOMPARE(force.damaged, damaged);
    QCOMPARE(int(force.settings.mode), mode);
}

void TestArchiveSettings::unreadableFileIsNotReplaced()
{
    // A folder where the file should be: read says so, write refuses and leaves it.
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("Impostazioni.ini")));
    const ArchiveSettings::Loaded loaded = ArchiveSettings::read();
    QVERIFY(loaded.damaged);
    QCOMPARE(loaded.problem, QStringLiteral("Il file Impostazioni.ini non si può leggere."));
    QCOMPARE(loaded.settings, Settings {});
    QString error;
    QVERIFY(!ArchiveSettings::write(serverSettings(QStringLiteral("h"), 5432, QStringLiteral("d"),
                                        QStringLiteral("u"), QStringLiteral("p")),
        &error));
    QCOMPARE(error, QStringLiteral("Il file Impostazioni.ini esistente non si può leggere."));
    QVERIFY(QFileInfo(ArchiveSettings::filePath()).isDir());
}

QTEST_GUILESS_MAIN(TestArchiveSettings)
#include "tst_archivesettings.moc"
