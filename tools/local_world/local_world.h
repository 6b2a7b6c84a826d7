#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <span>

// The local world: what the two local services need so that a newcomer can sign in, pick a
// singer, browse materials and hear a song on a machine with no remote service. It lives in
// one folder; the first EnsureLocalWorld() makes it, later calls reuse it and never overwrite
// a file that exists there (the user may have edited it). Deleting the folder resets it.
namespace cantiva::local_world {

// Where the parts of a world are.
struct LocalWorldPaths {
  QString dir;
  // The configuration cantiva-app-service is started with (--config).
  QString app_service_config;
  // The open-API key pair: the program signs with the private half, the service checks with
  // the public half. Made with the openssl command, never shipped.
  QString open_api_private_key;
  QString open_api_public_key;
  // Avatars, auditions, materials and banner images, served under /files/.
  QString files_dir;
};

// The one local account.
inline constexpr char kAccountName[] = "本地创作者";
inline constexpr char kAccountUnionId[] = "local-union";
// The open-API client id the program sends with its signed requests.
inline constexpr char kOpenApiClientId[] = "cantiva-local-world";
// The QR sign-in key the service issues; its first polls answer "waiting for scan".
inline constexpr char kQrUniKey[] = "local-qr-key";

// A singer of the local catalogue.
struct LocalSinger {
  const char* id;
  // The voice the synthesis service is asked for.
  const char* font;
  const char* name;
  // "Female" or "Male", as the catalogue writes it.
  const char* gender;
  // The style tags, the first of which the singer library offers as a filter.
  const char* tags[2];
  // "Hot" or "New": the badge the hot and newest filters pick.
  const char* badge;
  bool rap;
  // The avatar's colour, 0xRRGGBB.
  unsigned colour;
  // The MIDI pitch the audition starts on.
  int audition_pitch;
};

// The singer every bundled template names, and that new tracks get.
inline constexpr char kTemplateSingerId[] = "f532206c-47de-4103-9017-cbb91b3f9366";
inline constexpr char kTemplateSingerName[] = "默认歌手";

// Every singer the local services know, the template singer first. The synthesis service
// sings exactly these.
std::span<const LocalSinger> LocalSingers();
// The ids of LocalSingers(), in the same order.
QStringList LocalSingerIds();
// The id of the note tutorial's singer, also in the catalogue.
inline constexpr char kNoteGuideSingerId[] = "6f1c2a7e-3b9d-4e58-a0c4-2d7f9b1e8c35";
// The material kinds the material library lists: accompaniments and rhythm patterns.
inline constexpr char kAccompanimentType[] = "beat";
inline constexpr char kRhythmPatternType[] = "flow";

// The folder the world lives in when nobody names one:
// $XDG_DATA_HOME/Cantiva/local-world (XDG_DATA_HOME defaulting to ~/.local/share).
QString DefaultLocalWorldDir();

// Makes the world in |dir| where parts are missing and returns its paths; nullopt with
// |error| set when a part cannot be made (a folder not writable, openssl missing).
std::optional<LocalWorldPaths> EnsureLocalWorld(const QString& dir, QString* error);

// Writes the program's "network" keys for the open-API signing key file and client id into
// the settings file |settings_path| (Qt's INI format), each only where the user has not set
// it; false with |error| set when the file cannot be written.
bool WriteProgramSettings(const QString& settings_path, const LocalWorldPaths& world,
                          QString* error);

}  // namespace cantiva::local_world
