"""The sample installation the walk runs on and the texts it looks for, per language."""

# The sample installation: QM1's store comes from the list file and is ready for migration;
# QM2 has none until it is marked as not using SSL.
READY_QMGR = "QM1"
UNUSED_QMGR = "QM2"
CHECKER_BANNER = "Corvane Tessel - kvxchain"
CHECKER_GROUP = "tesseladm"
SPACE_KEYSYM = 0x20

# The texts the checks look for, per language. Accessible names drop the mnemonic '&'; the
# comparison drops it too, along with case and runs of white space.
TEXTS = {
    "en": {
        "locale": "en_US.UTF-8",
        "title": "Prepare SSL Certificate Stores for Migration Wizard",
        "welcome": "Welcome to the Check Corvane Tessel Certificate Stores Wizard",
        "complete": "Completing the Check Corvane Tessel Certificate Stores Wizard",
        "back": "< &Back",
        "next": "&Next >",
        "finish": "&Finish",
        "cancel": "Cancel",
        "more": "&More Information...",
        "help_missing": "Help Topic not found",
        "help_back": "Back",
        "help_forward": "Forward",
        "help_home": "Home",
        "help_close": "Close",
        "intro_header": "Introduction",
        "intro_subheader": "This page introduces the task to be performed by this wizard",
        "qmgr_header": "Identify Queue Manager Certificate Stores",
        "qmgr_list": "Queue managers and their certificate stores",
        "qmgr_column": "Queue Manager",
        "store_column": "Certificate store",
        "locate": "Locate Store...",
        "not_used": "Queue manager does not use SSL",
        "not_used_cell": "[Not used]",
        "client_header": "Identify Corvane Tessel Client Certificate Stores",
        "client_list": "Client certificate stores",
        "add": "&Add...",
        "remove": "&Remove",
        "check_header": "Check Certificate Stores",
        "check_list": "Certificate stores and their status",
        "status_column": "Status",
        "used_by_column": "Used By",
        "details": "&Details...",
        "retest": "&Retest",
        "ready": "Ready for migration",
        "not_authorized": "Not authorized",
        "details_title": "File Details",
        "details_file": "Details for file:",
        "details_output": "Output of the check",
        "ok": "OK",
    },
    "de": {
        "locale": "de_DE.UTF-8",
        "title": "Assistent zur Vorbereitung der SSL-Zertifikatsspeicher für die Migration",
        "welcome": "Willkommen beim Assistenten zum Prüfen der Corvane Tessel-Zertifikatsspeicher",
        "complete":
            "Fertigstellen des Assistenten zum Prüfen der Corvane Tessel-Zertifikatsspeicher",
        "back": "< &Zurück",
        "next": "&Weiter >",
        "finish": "Ab&schließen",
        "cancel": "Abbrechen",
        "more": "Weitere &Informationen...",
        "help_missing": "Hilfethema nicht gefunden",
        "help_back": "Zurück",
        "help_forward": "Vorwärts",
        "help_home": "Startseite",
        "help_close": "Schließen",
        "intro_header": "Einführung",
        "intro_subheader": "Auf dieser Seite wird die Aufgabe dieses Assistenten vorgestellt",
        "qmgr_header": "Zertifikatsspeicher der Warteschlangenmanager angeben",
        "qmgr_list": "Warteschlangenmanager und ihre Zertifikatsspeicher",
        "qmgr_column": "Warteschlangenmanager",
        "store_column": "Zertifikatsspeicher",
        "locate": "Speicher suchen...",
        "not_used": "Warteschlangenmanager verwendet kein SSL",
        "not_used_cell": "[Nicht verwendet]",
        "client_header": "Zertifikatsspeicher der Corvane Tessel-Clients angeben",
        "client_list": "Zertifikatsspeicher der Clients",
        "add": "&Hinzufügen...",
        "remove": "&Entfernen",
        "check_header": "Zertifikatsspeicher prüfen",
        "check_list": "Zertifikatsspeicher und ihr Status",
        "status_column": "Status",
        "used_by_column": "Verwendet von",
        "details": "&Details...",
        "retest": "&Erneut prüfen",
        "ready": "Bereit zur Migration",
        "not_authorized": "Nicht berechtigt",
        "details_title": "Dateidetails",
        "details_file": "Details zur Datei:",
        "details_output": "Ausgabe der Prüfung",
        "ok": "OK",
    },
}
# The title each page shows; exactly one of them is shown at a time.
PAGE_TITLES = ("welcome", "intro_header", "qmgr_header", "client_header", "check_header",
               "complete")

CANCEL_LOG_LINE = "Cancel button pressed, ending wizard"
COMPLETE_LOG_LINE = "**** Active page set to CPageComplete"
