import { createExporters } from '../../io/exporters';
import { importers } from '../../io/importers';
import { createEditor } from './createEditor';

/** The page's editor, made once when the script loads, around the application store. */
export const appEditor = createEditor({ seams: { importers, exporters: createExporters() } });
