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
