export const worldbuilding = `
# La guía definitiva de worldbuilding para autores de fantasía

Todo autor de fantasía conoce la trampa. Te sientas a escribir el capítulo uno y tres semanas después tienes cuarenta páginas sobre la historia de la Segunda Dinastía, una lengua inventada con verbos irregulares y un mapa con todos los ríos bautizados, y sigues sin capítulo uno. Construir mundos es uno de los grandes placeres del género. También es la forma más fácil de no escribir el libro.

Esta guía trata de construir un mundo que sirva a una historia: lo bastante profundo para resultar real y lo bastante enfocado para no sepultar nunca a los personajes. Repasa los sistemas de magia, las culturas y las historias, y propone una manera de tenerlo todo en orden mientras escribes.

## Empieza por la historia, no por el mapa

La pregunta más útil del worldbuilding no es «¿cómo es este mundo?», sino «¿qué necesita *esta historia* de su mundo?». Una novela de atracos necesita saber cómo funcionan las cerraduras, los guardias y el dinero. Una novela bélica necesita ejércitos, líneas de suministro y política. Una historia de iniciación tranquila en un pueblo mágico quizá no necesite casi nada de eso, y muchísimo sobre las tradiciones de una familia.

> Construye a lo ancho allí por donde viaja la historia, y en profundidad allí donde viven los personajes.

Esboza los grandes trazos del mundo entero y profundiza solo donde van a transcurrir las escenas.

## El principio del iceberg

El lector percibe la profundidad a través de detalles pequeños y seguros, no de explicaciones. Por cada dato que aparece en la página puedes conocer diez más que nunca salen. Esa masa oculta es lo que hace sólida la punta visible.

- **Muestra el mundo a través del uso:** un personaje que jura por un dios nos cuenta más sobre la religión que un capítulo de teología.
- **Deja que los personajes den las cosas por sabidas:** nadie le explica su propio mundo a quien vive en él.
- **Confía en el lector:** una palabra desconocida en un contexto claro es un placer, no un problema.

## Sistemas de magia

La magia suele ser el corazón de un mundo de fantasía, y la parte que los lectores examinan con más lupa.

### Magia dura y magia blanda

Es habitual situar los sistemas de magia en un espectro, una distinción que popularizó Brandon Sanderson.

- **La magia dura** tiene reglas claras y explicadas. El lector entiende lo que puede y lo que no puede hacer, así que los personajes pueden resolver problemas con ella de forma que parezca merecida.
- **La magia blanda** conserva su misterio. Despierta asombro y temor, pero rara vez debería resolver los problemas del protagonista, o las soluciones parecerán trampas.

Ninguna es mejor que la otra. Muchas de las fantasías más queridas combinan un fondo de magia blanda, casi sagrada, con una o dos prácticas más duras y bien comprendidas en primer plano.

### Costes y límites

Lo que un sistema de magia *no puede* hacer es más interesante que lo que puede. Los límites crean problemas, y los problemas crean historias.

1. **El coste:** ¿qué le quita la magia a quien la usa?
   - Coste físico: agotamiento, dolor, años de vida.
   - Coste social: sospechas, destierro, deudas con un protector.
   - Coste material: ingredientes raros, pactos, sacrificios.
2. **Los límites:** ¿qué es imposible, por mucho poder que se tenga?
   - El alcance, la duración, los tipos de materia o de mente que puede tocar.
3. **El acceso:** ¿quién puede usarla, y quién lo decide?
   - La cuna, la formación, la riqueza, la fe, el azar.

### La magia y la sociedad

Si existe la magia, el mundo cambia a su alrededor. Pregúntate cómo afecta a la medicina, la guerra, el comercio, la ley y la religión. Un mundo con magia curativa mira la enfermedad de otra manera; un mundo en el que se puede invocar el fuego tiene otra arquitectura. Seguir esas consecuencias es donde el worldbuilding se vuelve original.

## Culturas

Una cultura es un conjunto de respuestas a problemas compartidos: cómo comer, casarse, enterrar a los muertos, resolver disputas, criar a los hijos. Inventar una cultura es inventar respuestas que se deriven de su entorno y de su historia.

### Preguntas para construir una cultura

- **Entorno:** ¿qué ofrece la tierra y qué niega?
- **Economía:** ¿con qué se comercia y quién lo controla?
- **Poder:** ¿quién gobierna y cómo llegó hasta ahí?
- **Creencias:** ¿qué creen que ocurre después de la muerte, y cómo condiciona eso su manera de vivir?
- **Vida cotidiana:** ¿qué desayunan y qué se considera de mala educación?

### Contra las culturas monolíticas

Los países reales contienen regiones, clases, dialectos y disidentes. Un reino de fantasía en el que todo el mundo comparte los mismos valores resulta plano. Dale a cada cultura desacuerdos internos: una facción reformista, una brecha entre el campo y la ciudad, una generación que ya no cree en lo que creían sus padres.

Ten cuidado, además, con las culturas inspiradas en culturas reales. Tomar prestado con respeto exige documentarse; tomar solo la superficie de una cultura real como decorado exótico suele producir estereotipos.

## Nombres y lenguas

Los nombres son la parte de tu mundo con la que el lector se encuentra más a menudo, y unos nombres incoherentes son la forma más rápida de que un mundo parezca montado en lugar de crecido.

- **Dale a cada cultura un sonido:** un repertorio limitado de sonidos y sílabas por lengua hace que los nombres de un mismo lugar parezcan emparentados.
- **Evita la sopa de apóstrofos:** un apóstrofo en cada nombre dificulta la lectura y rara vez significa algo.
- **Varía las iniciales:** si tus tres protagonistas se llaman Kael, Kira y Korin, el lector los confundirá.
- **Deja que los nombres guarden historia:** un pueblo conquistado puede tener dos nombres para el mismo río, y el que use un personaje dice de qué lado está.

No necesitas una lengua inventada completa. Unas pocas docenas de palabras, usadas con coherencia, llegan muy lejos.

## Economía y vida diaria

Pregúntate cuánto cuestan las cosas y quién las paga. ¿Cómo vende su grano una campesina? ¿Cuánto cuesta una noche en una posada en la moneda local, y cuántos días de jornal son? La economía rara vez es el tema de una escena, pero condiciona todas: quién puede viajar, quién puede pagar a un sanador, por qué los bandidos están en el camino este invierno.

## Historias

La historia es lo que da peso a un mundo. Las guerras dejan fronteras, rencores y ruinas; las epidemias dejan costumbres; las revoluciones dejan estatuas que unos veneran y otros pintarrajean.

- **Escribe con detalle el pasado reciente.** Las dos o tres últimas generaciones moldean directamente a tus personajes.
- **Deja el pasado remoto en leyendas.** La historia antigua suele recordarse mal, y eso es más útil para una novela que la verdad.
- **Dale a la historia vencedores y vencidos.** Toda versión oficial tiene una contraversión que alguien sigue contando.

### El tiempo y los calendarios

El tiempo es fácil de olvidar y difícil de arreglar después. Decide pronto cómo mide tu mundo los años, los meses y los días, y qué celebra. Si su calendario no es el nuestro, comprueba que los tiempos de viaje, las estaciones y las edades cuadran. En Tovik, un calendario personalizado te permite dar nombre a tus propios meses y días de la semana y fijar la duración de cada mes, y una línea de tiempo puede vincularse a ese calendario para que los acontecimientos históricos aparezcan con las fechas del propio mundo.

## Geografía y mapas

Los mapas ayudan tanto al autor como al lector, pero son una herramienta, no el objetivo.

- Los ríos bajan y casi siempre desembocan en el mar; rara vez se bifurcan.
- Las montañas crean sombras de lluvia: una ladera húmeda y otra seca.
- Las ciudades crecen donde hay agua, comercio o defensa.
- Viajar es lento. A pie, unas pocas decenas de kilómetros al día ya es buen ritmo.

Sitúa primero los lugares clave y rellena solo lo que vayan a necesitar las escenas. El atlas de Tovik te permite subir la imagen de un mapa y clavar chinchetas para ciudades, castillos, puertos y ruinas, cada una enlazada con la página de su ubicación.

## Religión y creencias

Las creencias moldean la vida diaria más que cualquier trono. Incluso en un mundo donde los dioses existen y caminan por la tierra, la gente discrepará sobre lo que quieren.

- **La práctica antes que la doctrina:** lo que la gente hace de verdad, como rezar antes de comer, respetar días prohibidos o recorrer caminos de peregrinación, revela una religión más deprisa que su teología.
- **Las instituciones:** ¿quién habla en nombre de los dioses, quién los paga y quién se beneficia?
- **Herejía y duda:** toda fe tiene sus escépticos silenciosos y sus reformistas ruidosos, y ambos dan buenos personajes.

## Lista de comprobación para tu mundo

Antes de empezar un borrador, y otra vez antes de revisarlo, repasa esta lista. No es un formulario que rellenar, sino una manera de encontrar las preguntas que tu historia todavía no ha respondido.

1. **Poder.**
   - ¿Quién gobierna, quién resiste y qué mantiene en pie el orden actual?
2. **Magia o tecnología.**
   - ¿Qué puede hacer, qué cuesta y quién controla el acceso a ella?
3. **Economía.**
   - ¿Qué escasea, con qué se comercia y quién se enriquece con ello?
4. **Creencias.**
   - ¿Qué adora, qué teme y qué celebra la gente?
5. **Historia.**
   - ¿Qué guerra, catástrofe o fundación sigue marcando el presente?
6. **Geografía.**
   - ¿Dónde están las fronteras, los caminos y los lugares a los que nadie va?
7. **Vida cotidiana.**
   - ¿Cómo es un día corriente para un criado, un soldado y un niño?

## Tenerlo todo en orden

Un mundo crece deprisa. En pocos capítulos habrás inventado más nombres de los que puedes recordar, y la incoherencia, ese puente que cambia de orilla, es lo que hace que el lector deje de confiar.

Lleva una *biblia de la historia*: un único lugar para personajes, lugares, culturas, magia e historia, con búsqueda y enlaces. Tovik nació exactamente para esto: entradas de lore para facciones, magia e historia, con campos para el sistema, los límites y el coste, y las figuras clave; una enciclopedia para términos y nombres; ubicaciones con sus propios mapas; y menciones que lo enlazan todo desde dentro de tus capítulos.

## Cuándo dejar de construir

Puedes ponerte a escribir cuando sepas:

- Qué quiere el protagonista y qué se lo impide.
- Las reglas de la magia de las que depende la trama.
- Los lugares donde transcurre el primer acto.
- La herida histórica, o las dos, que todavía marcan el presente.

Todo lo demás puede inventarse cuando la historia lo necesite, que es a menudo cuando mejor se inventa.

---

*¿Quieres dar vida a tu mundo? [Empieza a construirlo en Tovik](/login) y ten tu lore, tus mapas y tus capítulos a la vista.*
`;
