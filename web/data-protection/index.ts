// Data protection: version history with restore, and backups of a project
// as ZIP archives or (inside the desktop host) folders, with import.
export { DataProtectionPage, type DataProtectionPageProps } from "./DataProtectionPage";
export {
  backupArchiveName,
  mediaEntryName,
  safePathComponent,
  parseBackupDocuments,
  BackupFormatError,
  type BackupContents,
} from "./backup-format";
export { createBackupArchive, importBackup, exportToFolder, type BackupSource, type MediaOutcome } from "./backup-operations";
export { writeStoredZip, createBlobSink, crc32, type ZipEntry } from "./zip-writer";
export { loadHistory, restoreVersion, type DocumentVersion } from "./history";
