# The rooms of src/ by floor, from the ground up. A room's files include headers of their
# own room and of rooms on the floors below, never of a room beside or above: the rooms
# then never form a circle, and a helper two rooms need moves down. Rooms on one floor
# share a level, not each other's headers. The "floors" test (CheckFloors.cmake) holds
# every include to this order.
set(ZIRBEL_FLOORS
    # The services the player asks of the system.
    "platform"
    # Shared helpers: the live settings and their file; what every window does on the
    # desktop.
    "settings windowing"
    # The command tree and items, the run-time popups, the keys of every window.
    "menus"
    # The skin: the main window, its slider controls and commands unit.
    "skin"
    # The list that the rooms above read and play.
    "playlist"
    # The windows' subsystems.
    "playback lyrics tags"
    # The desktop's side of the player: its media controls, the settings dialog and the
    # windows' presence on the taskbar and in the tray.
    "shell"
    # The composition root: what is made and connected.
    "app")
