// The io folder with what its browser checks need, put on the window of a bare page.
import { setLocale } from '../../i18n';
import { computeLayout } from '../../layout';
import { generateSample } from '../../model/sample';
import { generateStress } from '../../model/stress';
import * as io from '../index';

const api = { ...io, computeLayout, generateSample, generateStress, setLocale };
export type BrowserIo = typeof api;
(window as unknown as { sorviaIo: BrowserIo }).sorviaIo = api;
