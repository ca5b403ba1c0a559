// Placeholder translation unit for targets whose sources come from linked rooms.
