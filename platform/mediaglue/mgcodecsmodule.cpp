// The module libMediaglue opens on first use of the media libraries: it holds
// nothing of its own, only its dependencies on them, so that opening it loads
// them all and its handle finds each of their functions.
