import type { DocsSlug } from "./index";

/** Spanish article bodies, keyed by slug. */
export const docsBodiesEs: Record<DocsSlug, string> = {
  introduction: `
# Te damos la bienvenida a Tovik

Tovik es un espacio de trabajo para novelistas en el que se planifica y se escribe. El manuscrito, la biblia de la historia y tus planes viven en un mismo proyecto, de modo que el libro y el mundo que lo sostiene avanzan a la par aunque ambos cambien a cada paso.

## Un espacio de trabajo conectado

- **Escritura sin distracciones:** los capítulos se guardan solos un instante después de que dejas de teclear, y una @ en el texto menciona a un personaje, un lugar, un objeto o una entrada de lore.
- **Mapas que contienen lugares:** sube la imagen de un mapa, colócale chinchetas y haz que cada una apunte a una ubicación de tu biblia.
- **Fichas enlazadas:** los personajes llevan los objetos que poseen, las ubicaciones y los objetos llevan su lore, y los hitos de un arco apuntan a capítulos.
- **Imágenes para cómic y arte conceptual:** Tovik no tiene herramientas de viñetas; los bocetos y las referencias se guardan en la biblioteca de archivos, y la pizarra de dibujo guarda allí tus dibujos a mano alzada.
- **Trabajo sin conexión:** la aplicación de escritorio sigue funcionando sin red y envía tus cambios en cuanto vuelve la conexión.
`,

  dashboard: `
# Panel de Control

El panel es la primera página de cada proyecto: su título, su género y su descripción sobre un fondo hecho con las palabras del propio proyecto, desde los títulos de los capítulos hasta los nombres de tus personajes, lugares e ideas.

## Qué muestra

- **Progreso:** el total de palabras de todos los capítulos y el número de capítulos. Tovik no registra estados de capítulo como borrador o versión final.
- **Estadísticas de fichas:** cuántos personajes, ubicaciones, entradas de lore e ideas contiene el proyecto.
- **Accesos directos:** el botón para seguir escribiendo abre el manuscrito, y unas tarjetas llevan a personajes, lore, ubicaciones, ideas, el atlas, las líneas de tiempo y los archivos.
- **Fichas recientes:** la barra lateral muestra las fichas de cada módulo, empezando por las que cambiaron hace menos.
`,

  "manuscript-editor": `
# Editor de Manuscritos

En el manuscrito se escribe el libro, capítulo a capítulo, sobre una hoja con el tamaño de papel, la tipografía y el color que elijas.

## Escribir en Tovik

### 1. Escritura sin distracciones

El modo concentración (Ctrl+Mayús+F) oculta la cabecera, la barra de herramientas y la barra lateral, y te deja a solas con la página. Cada capítulo se guarda un instante después de que dejes de escribir y, hasta que el guardado se completa, el navegador conserva una copia; Ctrl+S lo guarda al momento.

### 2. Menciones

Escribe \`@\` y unas letras: Tovik busca entre tus personajes, ubicaciones, objetos y lore, y muestra cada resultado con su imagen y el comienzo de su descripción. Elige uno para insertar la mención; al hacer clic en ella más tarde se abre la ficha.

### 3. Organizar los capítulos

La vista de esquema muestra cada capítulo como una tarjeta con sus primeras líneas y su número de palabras. Desde allí o desde la barra lateral se añaden capítulos, y cada uno se borra desde el menú de su tarjeta. Los capítulos conservan el orden en que se crearon; Tovik no permite reordenarlos arrastrándolos.
`,

  ideas: `
# Tablero de Ideas

El tablero de ideas atrapa esas ocurrencias que llegan en el peor momento. Una idea es una tarjeta breve, un nombre y unas líneas de texto, que se anota desde el propio tablero o con el botón de idea rápida de la barra lateral.

## Trabajar con tarjetas

- **Columnas:** la vista de tablero tiene tres columnas, una por estado (nueva, en curso y hecha); arrastra una tarjeta de una a otra para cambiar su estado.
- **Etiquetas:** escribe @golpe o @villano en cualquier parte de una idea y esa palabra se convierte en una etiqueta por la que filtrar.
- **Búsqueda:** reduce la lista a las tarjetas que contienen una palabra.
- **De la tarjeta a la página:** Tovik no convierte tarjetas en capítulos ni en fichas de personaje; cuando una idea esté madura, crea el capítulo o el personaje y copia el texto.
`,

  characters: `
# Base de Datos de Personajes

Cada personaje tiene su ficha: un retrato, cinco campos breves (papel, estado, edad, nacionalidad y ocupación) y secciones de texto enriquecido para el resumen, el aspecto, la personalidad, el arco del personaje, las notas y la historia completa.

## Construir una ficha

- **Variantes:** guarda imágenes alternativas del personaje, como su versión envejecida o un disfraz, en la pestaña de variantes.
- **Mochila:** todo objeto cuyo dueño sea este personaje aparece en su mochila.
- **Lore vinculado:** conecta las facciones, creencias e historias a las que pertenece.

## Las menciones llevan de vuelta

Menciona a un personaje con @ en un capítulo y la mención abrirá su ficha: el manuscrito y el reparto quedan siempre a un clic de distancia.
`,

  locations: `
# Planificador de Ubicaciones

Una ubicación tiene un nombre, una región, una descripción con formato y un mapa propio. Varios coautores pueden escribir su descripción a la vez.

## Cartografiar un lugar

- **Regiones:** Tovik guarda los lugares en una sola lista, sin anidarlos; anota en el campo de región el lugar más amplio al que pertenece cada uno.
- **Notas sensoriales:** usa la descripción para lo que alguien ve, oye y huele al llegar.
- **Chinchetas:** haz clic en el mapa de la ubicación para clavar una chincheta y añadirle una nota.
- **Habitantes:** menciona con @ a los personajes que viven allí y vincula el lore propio del lugar.
- **Atlas:** las chinchetas de los mapas del atlas pueden apuntar a la ubicación.
`,

  items: `
# Objetos y Reliquias

Los objetos son las cosas sobre las que gira una historia: reliquias familiares, armas, llaves, cartas. Cada uno tiene nombre, categoría, una rareza que va de Común a Artefacto, un valor actual, una imagen de portada y una descripción con formato.

## Qué conviene anotar

- **Origen y artífice:** quién lo hizo, dónde y para qué; escríbelo en la descripción y vincula el lore del que procede.
- **Dueño:** elige a un personaje como dueño actual y el objeto aparecerá en su mochila. Tovik guarda un único dueño por objeto, así que anota en la descripción quién lo tuvo antes.
- **Reglas de uso:** qué hace, qué cuesta usarlo y quién puede hacerlo.
`,

  "lore-database": `
# Base de Datos de Lore

El lore guarda las reglas y la memoria de tu mundo. Cada entrada tiene una categoría que nombras tú, campos para el sistema u origen, los límites o el coste, la historia y las figuras clave, una sección para las reglas básicas, una imagen de referencia y una descripción completa.

## Categorías que funcionan

- **Facciones:** gremios, casas y órdenes, con sus fines, sus miembros y sus enemigos.
- **Magia y leyes naturales:** qué es posible, qué cuesta y dónde deja de funcionar.
- **Acontecimientos históricos:** guerras, epidemias y fundaciones, y lo que dejaron tras de sí.
- **Cosmología y religiones:** dioses, mitos y la forma del mundo.

## Diagramas

Cada entrada puede incluir un diagrama de nodos conectados (fuentes, conceptos, imágenes y desenlaces) que explica cómo funciona un sistema.
`,

  arcs: `
# Arcos Narrativos

Los arcos narrativos trazan el camino de un personaje o de una trama de principio a fin. Elige un arquetipo (arco de personaje, trama principal, subtrama, redención, romance, búsqueda, tema o personalizado), vincula un personaje si el arco es suyo y desglósalo en hitos.

## Hitos y progreso

- **Hitos de la trama:** cada hito tiene título, descripción y estado: previsto, en borrador o escrito.
- **Capítulos:** enlaza cada hito con el capítulo en el que ocurre.
- **Progreso:** los hitos escritos, y los que están en borrador a mitad de peso, indican cuánto ha avanzado el arco.
- **Subtramas en paralelo:** la página de arcos muestra cada arco como una tarjeta, filtrable por arquetipo, para comparar los hilos de un vistazo.
`,

  timelines: `
# Líneas de Tiempo

Una línea de tiempo reparte los acontecimientos a lo largo de los años sobre un eje horizontal. Cada una sigue la historia, el mundo o a un solo personaje, así que puedes mantener varias en paralelo.

## Trabajar con acontecimientos

- **Líneas paralelas:** crea una línea de tiempo para cada hilo y pasa de una a otra.
- **Escala temporal:** las marcas aparecen cada uno, cinco, diez o cincuenta años, según lo que abarquen tus acontecimientos.
- **Vínculos:** un acontecimiento puede indicar su ubicación y los personajes que intervienen. No se enlaza con capítulos ni con lore; menciónalos en sus notas.
- **Fechas propias:** asocia una línea de tiempo a uno de tus calendarios y sus fechas usarán los meses y años de ese calendario.
`,

  calendar: `
# Calendarios Personalizados

No todos los mundos cuentan los días como nosotros. En Tovik un calendario es gregoriano o personalizado, y uno personalizado tiene los meses y las semanas que tú le des.

## Fechas a la medida de tu mundo

- **Meses:** ponle nombre a cada mes y dale su propio número de días.
- **Semanas:** nombra los días de la semana, tantos como tenga tu mundo.
- **Ciclos celestes y festividades:** Tovik no calcula fases lunares ni fiestas recurrentes; anótalas como acontecimientos.
- **Acontecimientos:** elige un día y marca en él un acontecimiento, con notas, un lugar y los personajes que intervienen; la agenda muestra los del día elegido.
- **Líneas de tiempo:** vincula un calendario con una línea de tiempo y comparte sus acontecimientos para que ambos muestren las mismas fechas.
`,

  relationships: `
# Gráficos de Relación

Un árbol de relaciones muestra cómo se unen tus personajes entre sí. Añade personajes de tu reparto como nodos y arrastra de un nodo a otro para conectarlos.

## Conexiones

- **Tipos:** asigna a cada conexión un tipo: aliado, familia, romance, mentor, rival o enemigo.
- **Etiquetas:** di qué es de verdad ese vínculo, por ejemplo «rivales jurados» o «le debe la vida».
- **Relaciones no correspondidas:** una conexión se dibuja como una línea sin dirección, así que describe en su etiqueta un sentimiento que va en un solo sentido, como «la envidia en secreto».
- **Abrir una conexión:** selecciónala para cambiar su tipo y su etiqueta en el inspector; selecciona un personaje para llegar desde allí a su ficha.
`,

  "interactive-map": `
# Mapas Interactivos

El atlas convierte la imagen de un mapa en un mapa vivo de tu mundo, con chinchetas para ciudades, castillos, puertos y ruinas, cada una enlazada con la ubicación que representa.

## Cuatro pasos

1. **Sube la imagen de un mapa:** crea un mapa y elige su imagen entre tus archivos, o sube una nueva.
2. **Coloca chinchetas:** haz clic donde está un lugar y dale a la chincheta un nombre, un icono y un color.
3. **Enlaza chinchetas con ubicaciones:** elige una ubicación para la chincheta; si no tenía nombre, adopta el de la ubicación.
4. **Traza viajes:** Tovik no dibuja rutas, así que superpón una cuadrícula cuadrada o hexagonal para contar las etapas de un viaje y escribe el recorrido en las notas de las chinchetas.
`,

  encyclopedia: `
# Enciclopedia Integrada

La enciclopedia es el glosario de tu proyecto: las palabras, personas, lugares e instituciones que el lector no debe confundir. Las entradas se agrupan por su letra inicial y se pueden filtrar por categoría.

## Entradas y enlaces

- **Categorías:** concepto, término, persona, lugar, acontecimiento, objeto, criatura, organización u otra.
- **Otros nombres y etiquetas:** la búsqueda encuentra una entrada por cualquiera de sus nombres.
- **Resumen:** un párrafo breve que precede al artículo completo.
- **Véase también:** enlaza a mano las entradas relacionadas; Tovik no enlaza automáticamente los términos que coinciden.
`,

  research: `
# Biblioteca de Investigación

Los dosieres de investigación guardan lo que has averiguado junto al libro que lo necesita. Cada dosier tiene un tema, unas etiquetas y un estado: activo, pista, resuelto o archivado.

## Dentro de un dosier

- **Hallazgos:** los datos que has dado por buenos, con formato.
- **Fuentes:** libros, artículos, páginas web, entrevistas y vídeos, cada uno con su título y una dirección o una cita.
- **Preguntas abiertas:** márcalas a medida que encuentras la respuesta.
- **Notas:** notas fechadas que forman un registro de tu investigación.
- **Imágenes:** las imágenes de referencia se guardan en la biblioteca de archivos y se pueden insertar en la descripción de trabajo.
`,

  "color-schemes": `
# Esquemas de Color

Tovik no tiene paletas de color ni listas de muestras para el trabajo de cómic. Esta página explica qué ofrece hoy para esa necesidad.

## Lo que puedes hacer

- **Imágenes de paleta:** sube tus estudios de color e imágenes de paletas a la biblioteca de archivos, donde se quedan con el proyecto.
- **Códigos de color:** guarda los códigos hexadecimales de un esquema en una entrada de lore o en un dosier de investigación y cópialos desde allí.
- **Bocetos:** prueba colores en la pizarra de dibujo y guarda el resultado en la biblioteca como imagen PNG.
`,

  "drawing-organizer": `
# Organizador de Dibujos

Tovik guarda los dibujos en la biblioteca de archivos, no en tableros aparte.

## Dibujar y guardar

- **Pizarra de dibujo:** ábrela a pantalla completa desde la biblioteca de archivos, dibuja y guarda el resultado en la biblioteca como imagen PNG.
- **Bocetos de personajes:** usa un dibujo como retrato de un personaje o como una de sus variantes.
- **Fondos y guiones gráficos:** ponles nombres claros a los archivos, como guion-cap3-01, y encuéntralos con la búsqueda por nombre y el filtro de imágenes.
- **Dibujar sobre una imagen:** la pestaña de dibujo del selector de imágenes permite bocetar encima de la imagen actual.
`,

  "strip-templates": `
# Plantillas de Tiras

Tovik no tiene maquetas de página de cómic, cuadrículas de viñetas ni editor de cuadrículas. Esta página explica qué ofrece hoy para el trabajo de cómic.

## Lo que puedes hacer

- **Guiones:** escribe el guion en el manuscrito, con un capítulo por página, escena o número.
- **Miniaturas:** boceta la composición de las páginas en la pizarra de dibujo y guárdalas en la biblioteca de archivos.
- **Hojas de referencia:** mantén personajes, ubicaciones y objetos en la biblioteca de la historia, con sus imágenes, para que cada viñeta parta de los mismos datos.
`,

  projects: `
# Centro Multiproyecto

Un proyecto contiene un libro o una saga: sus capítulos, su biblia, sus planes y sus archivos. Puedes tener tantos proyectos como quieras y cambiar de uno a otro desde la barra lateral o desde la página de proyectos.

## Cada proyecto por separado

- **Mundos separados:** cada proyecto tiene sus propios capítulos, fichas y archivos, y todas las páginas trabajan sobre el proyecto activo.
- **Portadas:** asigna a cada proyecto una imagen de portada.
- **Copias de seguridad:** en la página de historial de datos, descarga un proyecto completo, con sus archivos, como archivo ZIP y restáuralo cuando quieras. La aplicación de escritorio también puede guardar la copia en una carpeta.
- **Borrar:** escribe el título del proyecto para confirmarlo.
`,

  files: `
# Biblioteca de Archivos

La biblioteca de archivos es el almacén central del proyecto para imágenes y archivos de texto: mapas, retratos, fotos de referencia y notas.

## Usar tus archivos

- **Subir:** suelta los archivos sobre la página o elígelos; se admiten imágenes y archivos de texto.
- **Explorar:** alterna entre galería, cuadrícula y lista, filtra por imágenes, documentos y otros archivos, y busca por nombre.
- **Vincular a fichas:** los retratos, las portadas de objetos, las imágenes de mapas y las referencias del lore se eligen en la biblioteca, y las imágenes pueden insertarse en cualquier capítulo.
- **Sin conexión:** la aplicación de escritorio conserva sin conexión la lista de tus archivos; para abrir o descargar uno hace falta conexión.
`,

  collaborators: `
# Colaboradores

Comparte un proyecto con coautores, editores o lectores beta invitando una dirección de correo, enviando un enlace de invitación o haciendo público el proyecto.

## Roles

- **Propietario:** creó el proyecto y gestiona los miembros, las invitaciones, el enlace y el acceso público.
- **Editor:** lee el proyecto y lo modifica.
- **Lector:** lo lee sin cambiar nada.

## Escribir a varias manos

Varias personas pueden escribir a la vez en el mismo capítulo, o en la misma descripción de una ubicación, y cada una ve los cambios de las demás mientras teclean. Los cambios hechos sin conexión en la aplicación de escritorio se envían en orden al reconectar, sin fusionarse línea a línea, así que acordad quién trabaja en cada capítulo.
`,

  export: `
# Exportación Multi-Formato

La página de exportación convierte el proyecto activo en un archivo en tres pasos: elige el formato, decide qué incluir y exporta.

## Formatos

- **DOCX:** para agentes, editores y para seguir trabajando en un procesador de textos.
- **PDF:** para compartir e imprimir.
- **EPUB:** un libro electrónico adaptable a lectores y tabletas.
- **Markdown:** texto plano con formato ligero. Tovik no exporta a HTML.

## Un documento con la biblia de la historia

Desactiva el manuscrito y activa personajes, ubicaciones, lore, objetos e ideas: la exportación a PDF o Markdown se convierte en un documento de consulta sobre tu mundo.
`,

  settings: `
# Ajustes de Workspace

Los ajustes reúnen tu perfil, los datos del proyecto activo y el aspecto del espacio de trabajo.

## Qué puedes cambiar

- **Apariencia:** tema claro u oscuro e idioma de la interfaz; en el manuscrito, el panel de apariencia ajusta fuente, tamaño, interlineado, papel y tamaño de página.
- **Atajos de teclado:** Ctrl+S guarda el capítulo, Ctrl+Mayús+F activa el modo concentración, Alt+N añade un capítulo o un personaje y Ctrl+Intro guarda una idea rápida (Cmd en Mac).
- **Almacenamiento y copias:** las copias de seguridad y el historial de versiones de los últimos 30 días están en la página de historial de datos.
- **Zona de peligro:** elimina tu cuenta y todos sus datos.
`,

  syncing: `
# Sincronización en la Nube

Tovik guarda sobre la marcha: los capítulos y las fichas de la biblia se guardan un instante después de tu último cambio, sin necesidad de pulsar ningún botón.

## Con conexión y sin ella

- **Primero en local, en el escritorio:** la aplicación de escritorio guarda una copia de tu espacio de trabajo en una base de datos local, así que se abre y funciona sin red.
- **Sincronización en segundo plano:** los cambios hechos sin conexión esperan en una cola y se envían en orden cuando vuelve la conexión, con varios reintentos si el servidor rechaza alguno.
- **Solo lo que cambia:** Tovik guarda ficha a ficha, de modo que editar un capítulo envía ese capítulo y no el proyecto entero.
- **En el navegador:** cada cambio va directo al servidor, y el texto de un capítulo aún sin guardar se conserva en el navegador hasta que se guarda.
`,
};
