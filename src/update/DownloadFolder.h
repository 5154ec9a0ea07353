#pragma once

#include <QString>
#include <memory>

// The folder of one installer download, readable by its owner only. It is made where no other
// user can rename it or any folder above it, so that the file handed to the system under its
// path is the file that was checked; and it is locked while this object lives, so that a later
// start of the program tells it from the folder of a program that ended without removing it.
class DownloadFolder {
public:
    // In the temporary folder, or, when another user could rename a folder of that path (one
    // writable by others and not sticky, or owned by someone else), in the runtime folder or
    // else the cache folder when that is private. Null when there is no such place, or no
    // folder could be made there.
    static std::unique_ptr<DownloadFolder> make();
    // Removes this user's download folders that no running program holds, those of downloads
    // that a crash or SIGKILL ended, in each of those places where a download could be made
    // now; elsewhere none is looked for. Only a folder that no one else may enter and whose
    // lock file is there, a file of this user, counts as one. Links are never followed. A
    // folder whose installer was handed to the system stays for a week after the hand-over.
    static void removeAbandoned();

    // Releases the lock; what is in the folder stays.
    ~DownloadFolder();
    DownloadFolder(const DownloadFolder&) = delete;
    DownloadFolder& operator=(const DownloadFolder&) = delete;

    // The path as it was checked, folder by folder: no link in it.
    QString path() const { return folderPath; }
    // Marks the installer in it as handed to the system, with the time: the starts to come
    // leave the folder for a week. False when the mark could not be written.
    bool markHandedOver();
    // Removes the folder and everything in it.
    void remove();

private:
    DownloadFolder(int place, int folder, int lock, QString path, QString name);

    int placeFd;
    int folderFd;
    int lockFd;
    QString folderPath;
    QString folderName;
};
