// The editing panels as the workspace wires them: views with explicit props and their pure helpers.
export { OutlinePanel, type OutlineActions, type OutlinePanelProps } from './outline/OutlinePanel';
export { flattenOutline, isAncestor, type OutlineRow } from './outline/outlineRows';
export { CommandPalette, type CommandPaletteProps } from './palette/CommandPalette';
export { paletteCommandSpecs, type PaletteCommandSpec, type PaletteGroup } from './palette/paletteCommands';
export { SearchBar, type SearchBarProps } from './search/SearchBar';
export { NodeInspector, type InspectorActions, type NodeInspectorProps } from './inspector/NodeInspector';
export { IconPicker, type IconPickerProps } from './icons/IconPicker';
export { ICON_CATALOG, type IconCategory } from './icons/iconCatalog';
export { RECENT_ICONS_KEY, RECENT_ICONS_MAX, loadRecentIcons, pushRecentIcon } from './icons/recentIcons';
export { NotePopover, type NotePopoverProps } from './note/NotePopover';
export { LinkEditor, type LinkEditorProps } from './link/LinkEditor';
