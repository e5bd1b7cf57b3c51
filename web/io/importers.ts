import { importMarkdown } from './markdownImport';
import { importOpml } from './opmlImport';
import type { DocumentImporters } from './seams';
import { importXmind } from './xmindImport';

/** The readers the document flows call to open a file of another tool as a new map. */
export const importers = { importMarkdown, importOpml, importXmind } satisfies DocumentImporters;
