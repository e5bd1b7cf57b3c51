import { t } from '../i18n';
import type { MapDocument } from '../model/types';
import { readXmindArchive } from './xmindArchive';
import { importXmindJson } from './xmindJson';
import { importXmindXml } from './xmindXml';

const LISTED_NAMES = 6;

/** Newer workbooks also carry a stub content.xml, so the JSON form always wins. */
export function importXmind(bytes: ArrayBuffer | Uint8Array): MapDocument {
  const { names, files } = readXmindArchive(bytes);
  const decode = (name: string) => new TextDecoder().decode(files[name]);
  if (Object.hasOwn(files, 'content.json')) return importXmindJson(decode('content.json'));
  if (Object.hasOwn(files, 'content.xml')) return importXmindXml(decode('content.xml'));
  throw new Error(t('io.xmindMissingContent', { files: names.slice(0, LISTED_NAMES).join(', ') }));
}
