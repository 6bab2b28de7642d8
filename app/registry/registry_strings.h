// String-table numbers of the registry optimizer's texts.
#pragma once

#define IDS_REGLOG_CANNOT_CREATE 219u   // "No se puede crear un archivo de registro."
#define IDS_REGFIX_BACKUP_FAILED 4600u  // the backup could not be written; nothing was deleted
#define IDS_REGFIX_BACKUP_PATH 4601u    // "Copia de seguridad: " + path
#define IDS_REGFIX_DELETED 4602u        // "Eliminado: " + what
#define IDS_REGFIX_KEPT 4603u           // left because it could not be backed up exactly
#define IDS_VLTSCAN_USAGE 4604u
#define IDS_REGFIX_NOTHING 4605u
#define IDS_REGFIX_DELETED_COUNT 4606u
// Undoing a fix, and the REGEDIT4 importer's reasons for refusing a file (base + problem number).
#define IDS_REGUNDO_FROM 4607u          // "Restaurado desde: " + backup
#define IDS_REGUNDO_NOT_WRITTEN 4608u   // + what + " (error N)"
#define IDS_REGUNDO_LINK 4609u          // + what: not written through a registry link
#define IDS_REGUNDO_MALFORMED 4610u     // + line number + ": " + reason; nothing was changed
#define IDS_REGUNDO_FILE_RESTORED 4611u
#define IDS_REGUNDO_FILE_IN_THE_WAY 4612u
#define IDS_REGUNDO_NO_BACKUP 4613u
#define IDS_REGUNDO_UNREADABLE 4614u    // + path + " (error N)"
#define IDS_REGUNDO_LIST_MISSING 4615u
#define IDS_REGUNDO_FILE_FAILED 4616u   // + path + " (error N)"
#define IDS_REGUNDO_COMPLETE 4617u
#define IDS_REGUNDO_INCOMPLETE 4618u
#define IDS_REGUNDO_FILE_THERE 4619u
#define IDS_REGIMPORT_PROBLEM_BASE 4620u  // 4621 to 4633
#define IDS_REGUNDO_LIST_MALFORMED 4634u  // + line number + ": " + path; nothing was changed
#define IDS_REGFIX_STOPPED 4635u          // the window closed during the fix
