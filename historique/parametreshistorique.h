#pragma once

#include <QString>

#include <chrono>
#include <optional>

// Where the history lives and how long it counts, from section [Historique] of Solvarin.ini:
// "Base" empty for the SQLite file Solvarin.db beside Solvarin.ini, or
// "postgresql://user:password@host:port/database" for one database that several counters share;
// "HeuresRupture" (72) and "JoursConservation" (400).
struct ParametresHistorique {
    enum class Moteur { SQLite, PostgreSQL };
    Moteur moteur = Moteur::SQLite;
    QString fichier; // SQLite: the database file
    QString hote;    // PostgreSQL: server, port, database, user and password (percent-decoded)
    int port = 5432;
    QString base;
    QString utilisateur;
    QString motDePasse;
    int heuresRupture = 72;
    int joursConservation = 400;
    // How long a write waits for another program that holds the SQLite file.
    std::chrono::milliseconds attenteVerrou{2000};

    // The settings of the program's folder; nothing when "Base" is neither empty nor a usable
    // postgresql:// URL (`erreur` then says why, without the password).
    static std::optional<ParametresHistorique> lis(QString *erreur = nullptr);
    // "Base"'s value read as above; the file's name for an empty one.
    static std::optional<ParametresHistorique> depuisBase(const QString &base, const QString &repertoire,
                                                          QString *erreur = nullptr);

    // Where the history is, for messages: the file, or the URL without its password.
    QString description() const;
};
