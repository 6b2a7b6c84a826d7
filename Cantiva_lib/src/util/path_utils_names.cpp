/*
 * Derives names and paths by cutting text or asking QFileInfo, without changing files. The four
 * functions that take a file name from a download address return it through SafeOrEmpty, so
 * IsSafeFileName alone decides whether a name or an empty text comes back. GetUrlSuffix and the
 * path rules after it do not pass through that check.
 */
#include <QDir>
#include <QFileInfo>

#include "util/path_utils.h"

namespace cantiva {

namespace {

// The name itself when it may become a file name in one of our folders, else empty.
QString SafeOrEmpty(const QString& name) {
  return PathUtils::IsSafeFileName(name) ? name : QString();
}

// Without a slash lastIndexOf gives -1, so the cut starts at 0 and keeps the whole text.
QString AfterLastSlash(const QString& text) { return text.mid(text.lastIndexOf('/') + 1); }

bool HasInnerSlash(const QString& url) { return url.contains('/') && !url.endsWith('/'); }

}  // namespace

bool PathUtils::IsSafeFileName(const QString& name) {
  return !name.isEmpty() && name != "." && !name.contains("..") && !name.contains('/') &&
         !name.contains('\\');
}

QString PathUtils::FileInFolder(const QString& folder, const QString& name) {
  return IsSafeFileName(name) ? folder + "/" + name : QString();
}

bool PathUtils::HasNoParentStep(const QString& path) {
  // Whole steps are compared, so "a/..b/c" passes while "a/../b" does not. The extra replace
  // covers platforms where fromNativeSeparators leaves backslashes alone, so "a\..\b" is refused
  // there too.
  return !QDir::fromNativeSeparators(path).replace('\\', '/').split('/').contains("..");
}

QString PathUtils::GetFileNameWithTypeByUrl(const QString& url) {
  return SafeOrEmpty(AfterLastSlash(url));
}

QString PathUtils::GetFileNameByUrl(const QString& url) {
  if (!HasInnerSlash(url)) return SafeOrEmpty(url);
  const qsizetype last_dot = url.lastIndexOf('.');
  const QString tail = AfterLastSlash(url);
  // The index counts from the start of |url|, not of |tail|: "x/ab.mp3" has its dot at 4 and gives
  // "ab.m", while "media/ab.mp3" has it at 8 and keeps "ab.mp3" whole.
  return SafeOrEmpty(last_dot < 0 ? tail : tail.left(last_dot));
}

QString PathUtils::GetFileNameByUrl2(const QString& url) {
  if (!HasInnerSlash(url)) return SafeOrEmpty(url);
  const qsizetype last_slash = url.lastIndexOf('/');
  const qsizetype last_dot = url.lastIndexOf('.');
  // For "x/ab.mp3" this is 4 - 1 - 1 = 2, giving "ab"; a length of -1 makes mid() run to the end.
  const qsizetype length = last_dot > last_slash ? last_dot - last_slash - 1 : -1;
  return SafeOrEmpty(url.mid(last_slash + 1, length));
}

QString PathUtils::GetImgNameWithTypeByUrl(const QString& url) {
  const QString tail = AfterLastSlash(url);
  for (const char* ending : {".png", ".PNG", "jpg", ".JPG"}) {
    if (tail.endsWith(QLatin1String(ending))) {
      return SafeOrEmpty(tail.left(tail.indexOf(QLatin1String(ending))));
    }
  }
  return SafeOrEmpty(tail);
}

QString PathUtils::GetUrlSuffix(const QString& url) {
  const qsizetype last_dot = url.lastIndexOf('.');
  // The dot is part of the result, unlike in GetExtension: "a.tar.gz" gives ".gz". A text without
  // a dot comes back whole.
  return last_dot < 0 ? url : url.mid(last_dot);
}

QString PathUtils::EnsureFilenameExtension(const QString& name, const QString& extension) {
  if (name.isEmpty() || extension.isEmpty()) return name;
  const QString suffix = "." + extension;
  return name.endsWith(suffix, Qt::CaseInsensitive) ? name : name + suffix;
}

QString PathUtils::GetBaseName(const QString& path) { return QFileInfo(path).completeBaseName(); }

QString PathUtils::GetExtension(const QString& path) { return QFileInfo(path).suffix(); }

QString PathUtils::GetAbsolutePath(const QString& path) { return QFileInfo(path).absolutePath(); }

// Goes up twice: "/a/b/c.txt" gives "/a/b" and then "/a".
QString PathUtils::GetUpAbsolutePath(const QString& path) {
  return QFileInfo(GetAbsolutePath(path)).absolutePath();
}

QString PathUtils::GetFileNameByAbsPath(const QString& path) {
  return QFileInfo(path).absoluteDir().dirName();
}

QString PathUtils::ToNativeFilePath(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace cantiva
